#pragma once

#include <memory>

#include "terminal/commands/subcommand.h"

namespace terminal {

// `keyturn aliases`: the connect aliases of the tnsnames.ora files, for scripts to
// pass to -d.
std::unique_ptr<Subcommand> MakeAliasesCommand();

}  // namespace terminal
