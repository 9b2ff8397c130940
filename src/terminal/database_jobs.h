#pragma once

#include <functional>
#include <string>
#include <vector>

#include "terminal/parallel_options.h"

namespace terminal {

// How one database's child process ended, with what it sent.
struct JobEnd {
    std::string alias;
    // What the child wrote to its channel, as far as it came.
    std::string sent;
    // Ended by us: its exchange took longer than the timeout.
    bool timedOut = false;
    // The child ran to its end and exited with status 0.
    bool completed = false;
    // Why the child could not be started or how it ended otherwise; empty when it did.
    std::string failure;
};

// What a child does for one database; it writes what it has to say to `channel`, a file
// descriptor, and returns. It must not write to the parent's streams.
using JobBody = std::function<void(const std::string& alias, int channel)>;

// Runs `body` for each alias in a child process of its own, forked without exec: it
// inherits the parent's memory, passwords included, and nothing through its arguments
// or environment; it shares no client library state with the parent or the other
// children, which only loaded and initialised the client. Up to options.jobs children
// run at once; one still running options.timeoutSeconds after it was started is killed,
// which ends it even when it is blocked in a system call, as a thread could not be.
// `started` is called in the parent as each child is about to start, and `finished` as
// each ends, one at a time.
void RunDatabaseJobs(const std::vector<std::string>& aliases, const ParallelOptions& options,
                     const JobBody& body, const std::function<void(const std::string&)>& started,
                     const std::function<void(const JobEnd&)>& finished);

// Writes `text` whole to `channel`; false when the parent is gone.
bool SendToParent(int channel, const std::string& text);

}  // namespace terminal
