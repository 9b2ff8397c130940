#include "terminal/change_accounts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "account/alter_user_run.h"
#include "db/oci_loader.h"
#include "db/otl_connect.h"
#include "terminal/exit_status.h"
#include "terminal/outcome_writer.h"
#include "terminal/password_prompts.h"
#include "terminal/secret_input.h"
#include "terminal/terminal_form.h"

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

// Runs the run's own checks on what the form would hold; true when they refuse it, which
// has then been said.
bool Refused(const AccountChange& change, const Secrets& secrets, db::DatabaseSession& session,
             Console& console) {
    TerminalForm form(change, secrets);
    const auto refusal = account::AlterUserRun(form, session).Check();
    if (refusal) {
        console.err << "keyturn: " << refusal->text << "\n";
    }
    return refusal.has_value();
}

// What any typing would give each prompt: not empty, the same twice, and nothing the
// checks object to. Checked with these, the input is refused only for what it says on
// the command line.
void FillWithStandIns(const std::vector<Prompt>& prompts, Secrets& secrets) {
    for (const Prompt& prompt : prompts) {
        secrets.*prompt.slot = "typed";
    }
}

}  // namespace

int ChangeAccounts(const AccountChange& change, Console& console) {
    const std::vector<Prompt> prompts = PromptsFor(change);
    db::otl_connect connection;
    {
        Secrets standIns;
        FillWithStandIns(prompts, standIns);
        if (Refused(change, standIns, connection, console)) {
            return kUsageError;
        }
    }
    Secrets secrets;
    if (!ReadSecrets(prompts, change.passwordsFromStdin, console, secrets) ||
        Refused(change, secrets, connection, console)) {
        return kUsageError;
    }

    // A client that fails to initialise says so at each database.
    (void)db::InitializeOracleClient();
    TerminalForm form(change, secrets);
    const auto writer = change.json ? MakeJsonWriter(console) : MakeLineWriter(console);
    int changed = 0;
    int failed = 0;
    for (const std::string& alias : Databases(change)) {
        writer->Contacting(alias);
        form.SetDatabase(alias);
        account::RunAlterUser(form, connection);
        const DatabaseOutcome outcome{alias, form.TakeReports()};
        writer->Write(outcome);
        ++(outcome.Changed() ? changed : failed);
    }
    writer->Finish(changed, failed);
    return failed == 0 ? kSuccess : kFailure;
}

}  // namespace terminal
