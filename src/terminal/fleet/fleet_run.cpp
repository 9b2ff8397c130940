#include "terminal/fleet/fleet_run.h"

#include <algorithm>
#include <ostream>

#include "terminal/output/exit_status.h"

namespace terminal {
namespace {

using account::Report;

std::string HowItEnded(const JobEnd& end, int timeoutSeconds) {
    if (end.interrupted) {
        return "interrupted";
    }
    if (end.timedOut) {
        return "no answer within " + std::to_string(timeoutSeconds) + " s";
    }
    return end.failure.empty() ? "the exchange ended early"
                               : "the exchange ended early: " + end.failure;
}

DatabaseOutcome OutcomeOf(const JobEnd& end, int timeoutSeconds) {
    if (!end.Completed()) {
        return Unfinished(end, timeoutSeconds);
    }
    DatabaseOutcome outcome = *end.messages.outcome;
    outcome.alias = end.alias;
    return outcome;
}

}  // namespace

DatabaseOutcome Unfinished(const JobEnd& end, int timeoutSeconds) {
    DatabaseOutcome outcome;
    outcome.alias = end.alias;
    outcome.started = end.started;
    outcome.timedOut = end.timedOut;
    outcome.interrupted = end.interrupted;
    if (!end.started) {
        outcome.reports.push_back(Report::DatabaseError(
            0, "not started, as the run was interrupted; nothing was changed"));
        return outcome;
    }
    outcome.reports = end.messages.reports;
    const std::string how = HowItEnded(end, timeoutSeconds);
    // The run's one information is its success, reported before the sign-out.
    const bool succeeded =
        std::any_of(outcome.reports.begin(), outcome.reports.end(),
                    [](const Report& report) { return report.kind == Report::Kind::Information; });
    std::string said;
    if (succeeded) {
        outcome.changed = true;
        said = how + " while signing out";
    } else if (end.messages.changeSent) {
        outcome.uncertain = true;
        said = how + " after the change was sent: it may or may not have been made";
    } else {
        said = how + "; nothing was changed";
    }
    // A sign-out that did not end leaves the change made; anything else is no success.
    outcome.ok = succeeded && !end.interrupted && end.failure.empty();
    outcome.reports.push_back(Report::DatabaseError(0, said));
    return outcome;
}

int RunOnEveryDatabase(const FleetPlan& plan, Console& console, const DatabaseWork& work) {
    const std::vector<std::string> databases =
        plan.aliases.empty() ? std::vector<std::string>{std::string()} : plan.aliases;
    const auto writer = MakeOutcomeWriter(console, plan.json, plan.kind);
    // A line about one database is whole only while one is contacted at a time.
    const bool oneAtATime = plan.parallel.jobs == 1 || databases.size() == 1;
    Tally tally;
    // Nothing buffered may be copied into the children, which write to no stream.
    console.out.flush();
    console.err.flush();
    JobCallbacks callbacks;
    callbacks.started = [&](const std::string& alias) {
        if (oneAtATime) {
            writer->Contacting(alias);
        }
    };
    callbacks.finished = [&](const JobEnd& end) {
        const DatabaseOutcome outcome = OutcomeOf(end, plan.parallel.timeoutSeconds);
        writer->Write(outcome);
        ++(outcome.ok ? tally.ok : tally.failed);
        tally.notStarted += outcome.started ? 0 : 1;
    };
    callbacks.progress = [&](const JobProgress& progress) {
        if (!oneAtATime && progress.done < progress.total) {
            writer->Progress(progress.done, progress.running, progress.total);
        }
    };
    const int signal = RunDatabaseJobs(
        databases, plan.parallel,
        [&](const std::string& alias, ParentChannel& channel) {
            channel.Finished(work(alias, channel));
        },
        callbacks);
    writer->Finish(tally);
    if (signal != 0) {
        return 128 + signal;
    }
    return tally.failed == 0 ? kSuccess : kFailure;
}

}  // namespace terminal
