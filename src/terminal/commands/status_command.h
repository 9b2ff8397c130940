#pragma once

#include <memory>

#include "terminal/commands/subcommand.h"

namespace terminal {

// `keyturn status`: an account's status as each database's dictionary keeps it, read
// by an administrator; nothing is changed.
std::unique_ptr<Subcommand> MakeStatusCommand();

}  // namespace terminal
