#pragma once

#include <functional>
#include <string>
#include <vector>

#include "terminal/fleet/database_jobs.h"
#include "terminal/fleet/parallel_options.h"
#include "terminal/output/console.h"
#include "terminal/output/database_outcome.h"
#include "terminal/output/outcome_writer.h"

namespace terminal {

// What a command does on one database, in that database's own child process; it may tell
// the parent how far it has come on `channel` before it gives its outcome.
using DatabaseWork =
    std::function<DatabaseOutcome(const std::string& alias, ParentChannel& channel)>;

// How a command runs on its databases.
struct FleetPlan {
    // Connect aliases in the order given; none means the client's default database.
    std::vector<std::string> aliases;
    ParallelOptions parallel;
    bool json = false;
    OutcomeKind kind = OutcomeKind::Change;
};

// Runs `work` on every database of the plan, each in a process of its own (see
// RunDatabaseJobs), and writes each database's outcome as it ends, then the summary.
// Every database is accounted for, whatever ends the run. Gives the exit status: success
// when every database is ok, failure when any is not, and 128 plus the signal that
// interrupted the run.
int RunOnEveryDatabase(const FleetPlan& plan, Console& console, const DatabaseWork& work);

// What the parent says of a database whose child did not send its whole outcome: how it
// ended, and whether the change may have been made.
DatabaseOutcome Unfinished(const JobEnd& end, int timeoutSeconds);

}  // namespace terminal
