#include "terminal/change_accounts.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/alter_user_checks.h"
#include "terminal/account_job.h"
#include "terminal/account_outcome.h"
#include "terminal/account_request.h"
#include "terminal/client_check.h"
#include "terminal/database_jobs.h"
#include "terminal/exit_status.h"
#include "terminal/outcome_writer.h"
#include "terminal/password_prompts.h"
#include "terminal/secret_input.h"
#include "terminal/usage_error.h"

namespace terminal {

std::vector<std::string> Databases(const AccountChange& change) {
    return change.aliases.empty() ? std::vector<std::string>{std::string()} : change.aliases;
}

namespace {

// Says the refusal, if any; true when there was one.
bool Refused(const std::optional<account::Refusal>& refusal, Console& console) {
    if (refusal) {
        console.err << kErrorPrefix << refusal->text << "\n";
    }
    return refusal.has_value();
}

}  // namespace

int ChangeAccounts(const AccountChange& change, Console& console) {
    Secrets secrets;
    account::AlterUserRequest request;
    // What the command line says is refused before any password is asked for, and the
    // rest once they are typed, both before the first database is contacted.
    BuildRequest(change, secrets, std::string(), request);
    if (Refused(account::FirstRefusalBeforePasswords(request), console)) {
        return kUsageError;
    }
    if (const std::optional<std::string> failure = UnusableClient()) {
        console.err << kErrorPrefix << *failure << "\n";
        return kFailure;
    }
    if (!ReadSecrets(PromptsFor(change), change.passwordsFromStdin, console, secrets)) {
        return kUsageError;
    }
    BuildRequest(change, secrets, std::string(), request);
    const bool refused = Refused(account::FirstRefusal(request), console);
    account::WipeSecrets(request);
    if (refused) {
        return kUsageError;
    }

    const auto writer =
        change.json ? MakeJsonWriter(console) : MakeLineWriter(console, change.dryRun);
    const std::vector<std::string> databases = Databases(change);
    // A progress line is whole only while one database is contacted at a time.
    const bool oneAtATime = change.parallel.jobs == 1 || databases.size() == 1;
    const bool newValueTyped = !secrets.newValue.empty();
    int ok = 0;
    int failed = 0;
    // Nothing buffered may be copied into the children, which write to no stream.
    console.out.flush();
    console.err.flush();
    RunDatabaseJobs(
        databases, change.parallel,
        [&](const std::string& alias, int channel) {
            ChangeOnOneDatabase(change, secrets, alias, channel);
        },
        [&](const std::string& alias) {
            if (oneAtATime) {
                writer->Contacting(alias);
            }
        },
        [&](const JobEnd& end) {
            const DatabaseOutcome outcome = AccountOutcome(end, change, newValueTyped);
            writer->Write(outcome);
            ++(outcome.ok ? ok : failed);
        });
    writer->Finish(ok, failed);
    return failed == 0 ? kSuccess : kFailure;
}

}  // namespace terminal
