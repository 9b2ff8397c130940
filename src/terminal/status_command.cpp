#include "terminal/status_command.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "account/account_status.h"
#include "account/alter_user_checks.h"
#include "db/otl_connect.h"
#include "terminal/account_change.h"
#include "terminal/account_commands.h"
#include "terminal/account_request.h"
#include "terminal/change_accounts.h"
#include "terminal/client_check.h"
#include "terminal/database_jobs.h"
#include "terminal/database_list.h"
#include "terminal/exit_status.h"
#include "terminal/password_prompts.h"
#include "terminal/secret_input.h"
#include "terminal/status_output.h"
#include "terminal/usage_error.h"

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
        console.err << kErrorPrefix << refusal->text << "\n";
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

// What the parent knows of a database whose child sent no whole outcome.
StatusOutcome Unanswered(const JobEnd& end, const AccountChange& request) {
    StatusOutcome outcome;
    outcome.alias = end.alias;
    outcome.username = account::DictionaryName(request.username);
    outcome.timedOut = end.timedOut;
    outcome.message =
        end.timedOut ? "no answer within " + std::to_string(request.parallel.timeoutSeconds) + " s"
        : end.failure.empty() ? "the exchange ended early"
                              : "the exchange ended early: " + end.failure;
    return outcome;
}

StatusOutcome OutcomeOf(const JobEnd& end, const AccountChange& request) {
    if (end.completed) {
        const nlohmann::json sent = nlohmann::json::parse(end.sent, nullptr, false);
        if (auto outcome = StatusFromObject(sent, account::DictionaryName(request.username))) {
            return *outcome;
        }
    }
    return Unanswered(end, request);
}

int ShowStatus(const AccountChange& request, Console& console) {
    if (Refused(request, console)) {
        return kUsageError;
    }
    if (const std::optional<std::string> failure = UnusableClient()) {
        console.err << kErrorPrefix << *failure << "\n";
        return kFailure;
    }
    Secrets secrets;
    if (!ReadSecrets(PromptsFor(request), request.passwordsFromStdin, console, secrets)) {
        return kUsageError;
    }
    if (!request.dbaAccount.empty() && secrets.dbaPassword.empty()) {
        console.err << kErrorPrefix << "Both a Dba account and password are needed\n";
        return kUsageError;
    }
    const auto writer =
        request.json ? MakeStatusJsonWriter(console) : MakeStatusLineWriter(console);
    const std::vector<std::string> databases = Databases(request);
    // A progress line is whole only while one database is contacted at a time.
    const bool oneAtATime = request.parallel.jobs == 1 || databases.size() == 1;
    int shown = 0;
    int failed = 0;
    // Nothing buffered may be copied into the children, which write to no stream.
    console.out.flush();
    console.err.flush();
    RunDatabaseJobs(
        databases, request.parallel,
        [&](const std::string& alias, int channel) {
            SendToParent(channel,
                         StatusObject(ReadOn(alias, request, secrets))
                             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        },
        [&](const std::string& alias) {
            if (oneAtATime) {
                writer->Contacting(alias);
            }
        },
        [&](const JobEnd& end) {
            const StatusOutcome outcome = OutcomeOf(end, request);
            writer->Write(outcome);
            ++(outcome.Ok() ? shown : failed);
        });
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
        DefineDatabaseOption(command, databaseLists_);
        DefineAdministrator(command, request_);
        DefineInputAndOutput(command, request_);
    }

    int Run(Console& console) override {
        // An administrator's sign-in, and no new value to ask for.
        request_.advanced = true;
        request_.typesNewValue = false;
        return RunOnListedDatabases(Name(), databaseLists_, request_, console, ShowStatus);
    }

private:
    AccountChange request_;
    std::vector<std::string> databaseLists_;
};

}  // namespace

std::unique_ptr<Subcommand> MakeStatusCommand() {
    return std::make_unique<StatusCommand>();
}

}  // namespace terminal
