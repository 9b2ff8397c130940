#pragma once

#include <ostream>
#include <string>

namespace terminal {

// Where keyturn reads and writes: the process's own streams, or a test's.
struct Console {
    std::ostream& out;
    std::ostream& err;
    // Standard input, read by --passwords-from-stdin.
    int input = 0;
    // The terminal that the prompts go to and the typed passwords come from.
    std::string terminalPath = "/dev/tty";
    // A progress line is shown only to a person watching standard error.
    bool errIsTerminal = false;
};

}  // namespace terminal
