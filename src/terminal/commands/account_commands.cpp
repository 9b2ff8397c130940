#include "terminal/commands/account_commands.h"

#include <CLI/CLI.hpp>

#include <vector>

#include "terminal/commands/account_change.h"
#include "terminal/commands/change_on_database.h"
#include "terminal/commands/database_list.h"
#include "terminal/fleet/fleet_run.h"
#include "terminal/fleet/parallel_options.h"
#include "terminal/output/exit_status.h"
#include "terminal/output/usage_error.h"

namespace terminal {

void DefineAccountCommand(CLI::App& command, AccountChange& change,
                          std::vector<std::string>& databaseLists, const char* user) {
    command.add_option("USER", change.request.Username, user)->required();
    DefineDatabaseOption(command, databaseLists);
}

void DefineAdministrator(CLI::App& command, AccountChange& change) {
    command
        .add_option("--dba", change.request.DbaAccount,
                    "The administrator to sign in as; '' signs in with external credentials")
        ->required()
        ->type_name("ACCOUNT");
}

std::optional<int> ReadDatabases(const char* command, const std::vector<std::string>& lists,
                                 AccountChange& change, Console& console) {
    if (const auto refusal = ReadDatabaseList(lists, change.aliases)) {
        WriteUsageError(console.err, refusal->text, command);
        return kUsageError;
    }
    return std::nullopt;
}

void DefineInputAndOutput(CLI::App& command, AccountChange& change) {
    command.add_flag("--passwords-from-stdin", change.passwordsFromStdin,
                     "Read the passwords from standard input, one a line, in the order of "
                     "the prompts");
    command.add_flag("--json", change.json, "Write one JSON object per database, nothing else");
    DefineParallelOptions(command, change.parallel);
}

namespace {

void DefineChangeOutput(CLI::App& command, AccountChange& change) {
    DefineInputAndOutput(command, change);
    command.add_flag("--dry-run", change.dryRun,
                     "Sign in and show what would be changed; change nothing");
}

// Asks for the passwords the change needs and makes it on every database, going on after
// a failure. Gives the exit status.
int ChangeAccounts(const char* command, const std::vector<std::string>& databaseLists,
                   AccountChange& change, Console& console) {
    if (const std::optional<int> refused = ReadDatabases(command, databaseLists, change, console)) {
        return *refused;
    }
    Secrets secrets;
    if (const std::optional<int> ended =
            PrepareRun(change, CheckedAs::Change, command, console, secrets)) {
        return *ended;
    }
    const FleetPlan plan{change.aliases, change.parallel, change.json,
                         change.dryRun ? OutcomeKind::DryRun : OutcomeKind::Change};
    return RunOnEveryDatabase(plan, console, [&](const std::string& alias, ParentChannel& channel) {
        return ChangeOnDatabase(change, secrets, alias, channel);
    });
}

using account::PasswordType;

class PasswdCommand : public Subcommand {
public:
    const char* Name() const override { return "passwd"; }
    const char* Summary() const override { return "Change your own password"; }

    void Define(CLI::App& command) override {
        command.footer("Asks for the current password, the new one and its repeat.");
        DefineAccountCommand(command, change_, databaseLists_, "Your user name");
        DefineChangeOutput(command, change_);
    }

    int Run(Console& console) override {
        return ChangeAccounts(Name(), databaseLists_, change_, console);
    }

private:
    AccountChange change_;
    std::vector<std::string> databaseLists_;
};

class AlterCommand : public Subcommand {
public:
    const char* Name() const override { return "alter"; }
    const char* Summary() const override {
        return "Change another user's account, signed in as an administrator";
    }

    void Define(CLI::App& command) override {
        command.footer(
            "Asks for the administrator's password, unless --dba is '', and for the new value "
            "and its repeat with --password or --hash. Without --lock or --unlock, the lock "
            "state is left as it is.");
        DefineAccountCommand(command, change_, databaseLists_, "The account to change");
        DefineAdministrator(command, change_);
        password_ =
            command.add_flag("--password")->description("Set a new password (asked for twice)");
        hash_ =
            command.add_flag("--hash")->description("Set a password hash value (asked for twice)");
        external_ = command
                        .add_option("--external", change_.request.NewValue,
                                    "Identify the account externally, with a certificate "
                                    "name if given")
                        ->expected(0, 1)
                        ->type_name("CERT");
        global_ = command
                      .add_option("--global", change_.request.NewValue,
                                  "Identify the account globally, by a directory name")
                      ->type_name("DIR");
        const std::vector<CLI::Option*> identifications = {password_, hash_, external_, global_};
        for (CLI::Option* one : identifications) {
            for (CLI::Option* other : identifications) {
                if (one != other) {
                    one->excludes(other);
                }
            }
        }
        lock_ = command.add_flag("--lock")->description("Lock the account");
        unlock_ = command.add_flag("--unlock")->description("Unlock the account");
        lock_->excludes(unlock_);
        command.add_flag("--expire", change_.request.Expire, "Expire the account's password");
        command.add_option("--profile", change_.request.Profile, "Give the account this profile")
            ->type_name("NAME");
        command.add_flag("--end-rollover", change_.request.EndRollover,
                         "End the account's password rollover period: only the newest password "
                         "signs in");
        DefineChangeOutput(command, change_);
    }

    int Run(Console& console) override {
        account::AlterUserRequest& request = change_.request;
        request.Advanced = true;
        request.Lock = lock_->count() != 0     ? account::LockChoice::Lock
                       : unlock_->count() != 0 ? account::LockChoice::Unlock
                                               : account::LockChoice::Unchanged;
        request.PasswordType = hash_->count() != 0       ? PasswordType::HashValue
                               : external_->count() != 0 ? PasswordType::IdentifiedExternally
                               : global_->count() != 0   ? PasswordType::IdentifiedGlobally
                                                         : PasswordType::RegularPassword;
        change_.typesNewValue = password_->count() != 0 || hash_->count() != 0;
        return ChangeAccounts(Name(), databaseLists_, change_, console);
    }

private:
    AccountChange change_;
    std::vector<std::string> databaseLists_;
    CLI::Option* password_ = nullptr;
    CLI::Option* hash_ = nullptr;
    CLI::Option* external_ = nullptr;
    CLI::Option* global_ = nullptr;
    CLI::Option* lock_ = nullptr;
    CLI::Option* unlock_ = nullptr;
};

}  // namespace

std::unique_ptr<Subcommand> MakePasswdCommand() {
    return std::make_unique<PasswdCommand>();
}

std::unique_ptr<Subcommand> MakeAlterCommand() {
    return std::make_unique<AlterCommand>();
}

}  // namespace terminal
