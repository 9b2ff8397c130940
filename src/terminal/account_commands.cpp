#include "terminal/account_commands.h"

#include <CLI/CLI.hpp>

#include <vector>

#include "terminal/account_change.h"
#include "terminal/change_accounts.h"
#include "terminal/database_list.h"
#include "terminal/exit_status.h"
#include "terminal/parallel_options.h"

namespace terminal {

void DefineUser(CLI::App& command, AccountChange& change, const char* description) {
    command.add_option("USER", change.username, description)->required();
}

int RunOnListedDatabases(const char* name, const std::vector<std::string>& lists,
                         AccountChange& change, Console& console, DatabasesRun run) {
    if (const auto refusal = ReadDatabaseList(lists, change.aliases)) {
        WriteUsageError(console.err, refusal->text, name);
        return kUsageError;
    }
    return run(change, console);
}

void DefineAdministrator(CLI::App& command, AccountChange& change) {
    command
        .add_option("--dba", change.dbaAccount,
                    "The administrator to sign in as; '' signs in with external credentials")
        ->required()
        ->type_name("ACCOUNT");
}

void DefineInputAndOutput(CLI::App& command, AccountChange& change) {
    command.add_flag("--passwords-from-stdin", change.passwordsFromStdin,
                     "Read the passwords from standard input, one a line, in the order of "
                     "the prompts");
    command.add_flag("--json", change.json, "Write one JSON object per database, nothing else");
    DefineParallelOptions(command, change.parallel);
}

namespace {

void DefineDryRun(CLI::App& command, AccountChange& change) {
    command.add_flag("--dry-run", change.dryRun,
                     "Sign in and show what would be changed; change nothing");
}

using account::PasswordType;

class PasswdCommand : public Subcommand {
public:
    const char* Name() const override { return "passwd"; }
    const char* Summary() const override { return "Change your own password"; }

    void Define(CLI::App& command) override {
        command.footer("Asks for the current password, the new one and its repeat.");
        DefineUser(command, change_, "Your user name");
        DefineDatabaseOption(command, databaseLists_);
        DefineInputAndOutput(command, change_);
        DefineDryRun(command, change_);
    }

    int Run(Console& console) override {
        return RunOnListedDatabases(Name(), databaseLists_, change_, console, ChangeAccounts);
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
        DefineUser(command, change_, "The account to change");
        DefineDatabaseOption(command, databaseLists_);
        DefineAdministrator(command, change_);
        password_ =
            command.add_flag("--password")->description("Set a new password (asked for twice)");
        hash_ =
            command.add_flag("--hash")->description("Set a password hash value (asked for twice)");
        external_ = command
                        .add_option("--external", change_.identityName,
                                    "Identify the account externally, with a certificate "
                                    "name if given")
                        ->expected(0, 1)
                        ->type_name("CERT");
        global_ = command
                      .add_option("--global", change_.identityName,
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
        command.add_flag("--expire", change_.expire, "Expire the account's password");
        DefineInputAndOutput(command, change_);
        DefineDryRun(command, change_);
    }

    int Run(Console& console) override {
        change_.advanced = true;
        change_.lock = lock_->count() != 0     ? account::LockChoice::Lock
                       : unlock_->count() != 0 ? account::LockChoice::Unlock
                                               : account::LockChoice::Unchanged;
        change_.passwordType = hash_->count() != 0       ? PasswordType::HashValue
                               : external_->count() != 0 ? PasswordType::IdentifiedExternally
                               : global_->count() != 0   ? PasswordType::IdentifiedGlobally
                                                         : PasswordType::RegularPassword;
        change_.typesNewValue = password_->count() != 0 || hash_->count() != 0;
        const bool identifies = external_->count() != 0 || global_->count() != 0;
        if (!change_.typesNewValue && !identifies &&
            change_.lock == account::LockChoice::Unchanged && !change_.expire) {
            WriteUsageError(console.err,
                            "nothing to change: give --password, --hash, --external, --global, "
                            "--lock, --unlock or --expire",
                            Name());
            return kUsageError;
        }
        return RunOnListedDatabases(Name(), databaseLists_, change_, console, ChangeAccounts);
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
