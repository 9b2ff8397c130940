#pragma once

#include <memory>
#include <string>
#include <vector>

#include "terminal/commands/account_change.h"
#include "terminal/commands/subcommand.h"
#include "terminal/output/console.h"

namespace terminal {

// The arguments every account command takes, declared on its parser: the user and -d.
void DefineAccountCommand(CLI::App& command, AccountChange& change,
                          std::vector<std::string>& databaseLists, const char* user);
// --passwords-from-stdin, --json, --jobs and --timeout.
void DefineInputAndOutput(CLI::App& command, AccountChange& change);
// --dba, which the commands that sign in as an administrator require.
void DefineAdministrator(CLI::App& command, AccountChange& change);

// Reads the -d lists (as DefineDatabaseOption keeps them) into the change; a list that
// names none is refused as a usage error of `command`. Gives the exit status to end
// with, or none to go on.
std::optional<int> ReadDatabases(const char* command, const std::vector<std::string>& lists,
                                 AccountChange& change, Console& console);

// `keyturn passwd`: the user's own password, the dialog's simple mode.
std::unique_ptr<Subcommand> MakePasswdCommand();
// `keyturn alter`: an administrator's change of another account, the advanced mode.
std::unique_ptr<Subcommand> MakeAlterCommand();

}  // namespace terminal
