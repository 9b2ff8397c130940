#pragma once

// keyturn run in the test's own process, with its standard input on a pipe and its
// output kept, as the terminal tests drive it.

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace terminal {

struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs keyturn with `input` on its standard input and no terminal to prompt on, writing
// to the streams given; gives the exit status.
int RunOn(const std::vector<std::string>& args, const std::string& input, std::ostream& out,
          std::ostream& err, bool errIsTerminal = false);

// The same, keeping what it writes.
Ran Keyturn(const std::vector<std::string>& args, const std::string& input = "",
            bool errIsTerminal = false);

// What --json wrote: one object a line.
std::vector<nlohmann::json> JsonLines(const std::string& out);

}  // namespace terminal
