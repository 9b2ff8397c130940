#pragma once

#include <memory>

#include "terminal/account_change.h"
#include "terminal/subcommand.h"

namespace terminal {

// The arguments every account command takes, declared on its parser.
void DefineUser(CLI::App& command, AccountChange& change, const char* description);
void DefineDatabases(CLI::App& command, AccountChange& change);
// --dba, which the commands that sign in as an administrator require.
void DefineAdministrator(CLI::App& command, AccountChange& change);
void DefineInputAndOutput(CLI::App& command, AccountChange& change);

// `keyturn passwd`: the user's own password, the dialog's simple mode.
std::unique_ptr<Subcommand> MakePasswdCommand();
// `keyturn alter`: an administrator's change of another account, the advanced mode.
std::unique_ptr<Subcommand> MakeAlterCommand();

}  // namespace terminal
