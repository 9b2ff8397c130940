#include "terminal/change_accounts.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/alter_user_checks.h"
#include "account/alter_user_run.h"
#include "db/otl_connect.h"
#include "terminal/account_request.h"
#include "terminal/client_check.h"
#include "terminal/exit_status.h"
#include "terminal/outcome_writer.h"
#include "terminal/password_prompts.h"
#include "terminal/secret_input.h"
#include "terminal/usage_error.h"

namespace terminal {
namespace {

// The databases in the order given (ReadDatabaseList made each name once); none is the
// client's default database.
std::vector<std::string> Databases(const AccountChange& change) {
    return change.aliases.empty() ? std::vector<std::string>{std::string()} : change.aliases;
}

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

    db::otl_connect connection;
    const auto writer = change.json ? MakeJsonWriter(console) : MakeLineWriter(console);
    int changed = 0;
    int failed = 0;
    for (const std::string& alias : Databases(change)) {
        writer->Contacting(alias);
        BuildRequest(change, secrets, alias, request);
        account::CollectedReports reports;
        const account::AlterUserOutcome outcome =
            account::RunAlterUser(request, connection, reports);
        writer->Write({alias, std::move(reports.reports), outcome.changed});
        ++(outcome.changed ? changed : failed);
    }
    writer->Finish(changed, failed);
    return failed == 0 ? kSuccess : kFailure;
}

}  // namespace terminal
