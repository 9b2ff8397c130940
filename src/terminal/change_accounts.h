#pragma once

#include <string>
#include <vector>

#include "terminal/account_change.h"
#include "terminal/console.h"

namespace terminal {

// The databases a command names, in the order given (ReadDatabaseList made each name
// once); none is the client's default database.
std::vector<std::string> Databases(const AccountChange& change);

// Asks for the passwords the change needs and runs the Alter User run on each database in
// turn, going on after a failure. Input the checks refuse is refused before the first
// database is contacted, and what no typed password could mend before the first prompt.
// Gives the exit status.
int ChangeAccounts(const AccountChange& change, Console& console);

}  // namespace terminal
