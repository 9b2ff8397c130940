#pragma once

#include "terminal/output/console.h"

namespace terminal {

// Parses keyturn's command line, runs the subcommand it names and gives the exit
// status, never success when the output could not all be written. Help and the version
// go to the console's output, usage errors to its errors.
int RunKeyturn(int argc, const char* const* argv, Console& console);

}  // namespace terminal
