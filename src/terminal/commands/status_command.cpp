#include "terminal/commands/status_command.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "account/account_status.h"
#include "db/otl_connect.h"
#include "terminal/commands/account_change.h"
#include "terminal/commands/account_commands.h"
#include "terminal/fleet/fleet_run.h"

namespace terminal {
namespace {

using account::Report;

// The account on one database, read in that database's child process.
DatabaseOutcome ReadOn(const std::string& alias, const AccountChange& change, Secrets& secrets) {
    DatabaseOutcome outcome;
    outcome.alias = alias;
    const std::string& username = change.request.Username;
    db::otl_connect connection;
    try {
        connection.AttachServer(alias);
        connection.BeginSession(change.request.DbaAccount, secrets.dbaPassword);
        secrets.Wipe();
        outcome.status = account::ReadAccountStatus(connection, username);
        connection.EndSession();
    } catch (const db::DatabaseError& error) {
        secrets.Wipe();
        outcome.status.reset();
        outcome.reports.push_back(Report::DatabaseError(error.code, error.text));
        return outcome;
    }
    const std::string name = account::DictionaryName(username);
    outcome.exists = outcome.status.has_value();
    outcome.ok = outcome.exists;
    outcome.reports.push_back(outcome.exists
                                  ? Report::Information(account::StatusLine(name, *outcome.status))
                                  : Report::DatabaseError(0, "User " + name + " does not exist"));
    return outcome;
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
        DefineAccountCommand(command, change_, databaseLists_, "The account to show");
        DefineAdministrator(command, change_);
        DefineInputAndOutput(command, change_);
    }

    int Run(Console& console) override {
        // An administrator's sign-in, and no new value to ask for.
        change_.request.Advanced = true;
        change_.typesNewValue = false;
        if (const std::optional<int> refused =
                ReadDatabases(Name(), databaseLists_, change_, console)) {
            return *refused;
        }
        Secrets secrets;
        if (const std::optional<int> ended =
                PrepareRun(change_, CheckedAs::Reading, Name(), console, secrets)) {
            return *ended;
        }
        const FleetPlan plan{change_.aliases, change_.parallel, change_.json, OutcomeKind::Reading};
        return RunOnEveryDatabase(plan, console, [&](const std::string& alias, ParentChannel&) {
            return ReadOn(alias, change_, secrets);
        });
    }

private:
    AccountChange change_;
    std::vector<std::string> databaseLists_;
};

}  // namespace

std::unique_ptr<Subcommand> MakeStatusCommand() {
    return std::make_unique<StatusCommand>();
}

}  // namespace terminal
