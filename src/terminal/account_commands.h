#pragma once

#include <memory>
#include <string>
#include <vector>

#include "terminal/account_change.h"
#include "terminal/console.h"
#include "terminal/subcommand.h"

namespace terminal {

// The arguments every account command takes, declared on its parser.
void DefineUser(CLI::App& command, AccountChange& change, const char* description);
// --dba, which the commands that sign in as an administrator require.
void DefineAdministrator(CLI::App& command, AccountChange& change);
// --passwords-from-stdin, --json, --jobs and --timeout.
void DefineInputAndOutput(CLI::App& command, AccountChange& change);

// What a command does on its databases; gives the exit status.
using DatabasesRun = int (*)(const AccountChange& change, Console& console);
// Runs `run` once the -d lists (as DefineDatabaseOption keeps them) name the databases; a
// list that names none is refused as a usage error of the command `name`.
int RunOnListedDatabases(const char* name, const std::vector<std::string>& lists,
                         AccountChange& change, Console& console, DatabasesRun run);

// `keyturn passwd`: the user's own password, the dialog's simple mode.
std::unique_ptr<Subcommand> MakePasswdCommand();
// `keyturn alter`: an administrator's change of another account, the advanced mode.
std::unique_ptr<Subcommand> MakeAlterCommand();

}  // namespace terminal
