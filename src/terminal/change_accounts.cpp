#include "terminal/change_accounts.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/alter_user_checks.h"
#include "account/alter_user_run.h"
#include "db/oci_loader.h"
#include "db/otl_connect.h"
#include "terminal/account_request.h"
#include "terminal/exit_status.h"
#include "terminal/outcome_writer.h"
#include "terminal/password_prompts.h"
#include "terminal/secret_input.h"

namespace terminal {
namespace {

// Blanks around an alias belong to the list it was written in, as in -d "SALES, HR".
std::string Trimmed(const std::string& alias) {
    const std::string::size_type first = alias.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    return alias.substr(first, alias.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::vector<std::string> Databases(const AccountChange& change) {
    if (change.aliases.empty()) {
        return {std::string()};
    }
    std::vector<std::string> databases;
    for (const std::string& listed : change.aliases) {
        const std::string alias = Trimmed(listed);
        if (std::find(databases.begin(), databases.end(), alias) == databases.end()) {
            databases.push_back(alias);
        }
    }
    return databases;
}

namespace {

// Says the refusal, if any; true when there was one.
bool Refused(const std::optional<account::Refusal>& refusal, Console& console) {
    if (refusal) {
        console.err << "keyturn: " << refusal->text << "\n";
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
    if (!ReadSecrets(PromptsFor(change), change.passwordsFromStdin, console, secrets)) {
        return kUsageError;
    }
    BuildRequest(change, secrets, std::string(), request);
    const bool refused = Refused(account::FirstRefusal(request), console);
    account::WipeSecrets(request);
    if (refused) {
        return kUsageError;
    }

    // A client that fails to initialise says so at each database.
    (void)db::InitializeOracleClient();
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
