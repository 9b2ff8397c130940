#include "terminal/status_command.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "account/account_status.h"
#include "account/alter_user_checks.h"
#include "db/oci_loader.h"
#include "db/otl_connect.h"
#include "terminal/account_change.h"
#include "terminal/account_commands.h"
#include "terminal/account_request.h"
#include "terminal/change_accounts.h"
#include "terminal/exit_status.h"
#include "terminal/password_prompts.h"
#include "terminal/secret_input.h"
#include "terminal/status_output.h"

namespace terminal {
namespace {

// Refuses, before any prompt, what no database could answer; true when it has refused.
bool Refused(const AccountChange& request, Console& console) {
    // Bound, the name could be anything; it is held to the names an administrator's change
    // takes, so that status and alter agree on which account a name means.
    const Secrets none;
    account::AlterUserRequest checked;
    BuildRequest(request, none, std::string(), checked);
    const std::optional<account::Refusal> refusal = account::FirstRefusalBeforePasswords(checked);
    if (refusal) {
        console.err << "keyturn: " << refusal->text << "\n";
    }
    return refusal.has_value();
}

StatusOutcome ReadOn(const std::string& alias, const AccountChange& request,
                     const Secrets& secrets) {
    StatusOutcome outcome;
    outcome.alias = alias;
    outcome.username = account::DictionaryName(request.username);
    db::otl_connect connection;
    try {
        connection.AttachServer(alias);
        connection.BeginSession(request.dbaAccount, secrets.dbaPassword);
        outcome.status = account::ReadAccountStatus(connection, request.username);
        connection.EndSession();
    } catch (const db::DatabaseError& error) {
        outcome.status.reset();
        outcome.code = error.code;
        outcome.message = error.text;
        return outcome;
    }
    outcome.exists = outcome.status.has_value();
    if (!outcome.exists) {
        outcome.message = "User " + outcome.username + " does not exist";
    }
    return outcome;
}

int ShowStatus(const AccountChange& request, Console& console) {
    if (Refused(request, console)) {
        return kUsageError;
    }
    Secrets secrets;
    if (!ReadSecrets(PromptsFor(request), request.passwordsFromStdin, console, secrets)) {
        return kUsageError;
    }
    if (!request.dbaAccount.empty() && secrets.dbaPassword.empty()) {
        console.err << "keyturn: Both a Dba account and password are needed\n";
        return kUsageError;
    }
    // A client that fails to initialise says so at each database.
    (void)db::InitializeOracleClient();
    const auto writer =
        request.json ? MakeStatusJsonWriter(console) : MakeStatusLineWriter(console);
    int shown = 0;
    int failed = 0;
    for (const std::string& alias : Databases(request)) {
        writer->Contacting(alias);
        const StatusOutcome outcome = ReadOn(alias, request, secrets);
        writer->Write(outcome);
        ++(outcome.Ok() ? shown : failed);
    }
    writer->Finish(shown, failed);
    return failed == 0 ? kSuccess : kFailure;
}

class StatusCommand : public Subcommand {
public:
    const char* Name() const override { return "status"; }
    const char* Summary() const override {
        return "Show an account's status, signed in as an administrator";
    }

    void Define(CLI::App& command) override {
        command.footer(
            "Asks for the administrator's password, unless --dba is ''. Reads the account "
            "from DBA_USERS and changes nothing.");
        DefineUser(command, request_, "The account to show");
        DefineDatabases(command, request_);
        DefineAdministrator(command, request_);
        DefineInputAndOutput(command, request_);
    }

    int Run(Console& console) override {
        // An administrator's sign-in, and no new value to ask for.
        request_.advanced = true;
        request_.typesNewValue = false;
        return ShowStatus(request_, console);
    }

private:
    AccountChange request_;
};

}  // namespace

std::unique_ptr<Subcommand> MakeStatusCommand() {
    return std::make_unique<StatusCommand>();
}

}  // namespace terminal
