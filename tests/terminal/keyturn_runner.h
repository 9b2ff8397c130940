#pragma once

// keyturn run in the test's own process, with its standard input on a pipe and its
// output kept, as the terminal tests drive it.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace terminal {

struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs keyturn with `input` on its standard input and no terminal to prompt on.
Ran Keyturn(const std::vector<std::string>& args, const std::string& input = "",
            bool outIsTerminal = false);

// What --json wrote: one object a line.
std::vector<nlohmann::json> JsonLines(const std::string& out);

}  // namespace terminal
