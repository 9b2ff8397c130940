#pragma once

#include <optional>
#include <string>

namespace terminal {

// Loads and initialises the Oracle client library, once for the process; gives why it
// cannot be used (the loader's reason and how to mend it), or nothing when it can. Asked
// before the first prompt: a missing client is no reason to type three passwords.
std::optional<std::string> UnusableClient();

}  // namespace terminal
