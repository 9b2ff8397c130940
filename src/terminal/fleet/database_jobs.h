#pragma once

#include <functional>
#include <string>
#include <vector>

#include "terminal/fleet/job_messages.h"
#include "terminal/fleet/parallel_options.h"

namespace terminal {

// How one database's child process ended, with what it said.
struct JobEnd {
    std::string alias;
    JobMessages messages;
    // False for a database the run never came to, as it was interrupted first.
    bool started = true;
    // Ended by us: its exchange took longer than the timeout.
    bool timedOut = false;
    // Ended by us, as the run was interrupted.
    bool interrupted = false;
    // Why the child could not be started, what was wrong with what it sent, or how it
    // ended otherwise; empty when it sent its outcome and exited with status 0.
    std::string failure;

    bool Completed() const { return messages.outcome && failure.empty() && !timedOut; }
};

// What a child does for one database; it says what it has to say through `channel` and
// returns. It must not write to the parent's streams.
using JobBody = std::function<void(const std::string& alias, ParentChannel& channel)>;

// The parent's view of a run as it goes, for a progress line.
struct JobProgress {
    std::size_t done = 0;
    std::size_t running = 0;
    std::size_t total = 0;
};

struct JobCallbacks {
    // As each child is about to start.
    std::function<void(const std::string& alias)> started;
    // As each database ends, one at a time, and for each the run never started.
    std::function<void(const JobEnd& end)> finished;
    // Whenever the counts change.
    std::function<void(const JobProgress& progress)> progress;
};

// Runs `body` for each alias in a child process of its own, forked without exec from the
// main thread: it inherits the parent's memory, passwords included, and nothing through
// its arguments or environment, and locks again the pages the parent locked, as locks
// are not inherited. Each child leads a process group of its own, dies with
// the parent (even one killed by SIGKILL) and is ended, with its whole group, once it has
// run options.timeoutSeconds, even when it is blocked in a system call. The parent never
// waits for a child's pipe or exit without a deadline.
//
// Up to options.jobs children run at once, fewer while the system has no descriptor or
// process for another. SIGINT, SIGTERM or SIGHUP stop the run: no further child starts,
// those running get SIGTERM and 2 s later SIGKILL (a second signal: at once), and every
// database is still finished. Gives the signal that stopped the run, or 0.
int RunDatabaseJobs(const std::vector<std::string>& aliases, const ParallelOptions& options,
                    const JobBody& body, const JobCallbacks& callbacks);

}  // namespace terminal
