#pragma once

#include <ostream>
#include <string>

namespace terminal {

// How every message of keyturn that is not a database's own outcome begins.
inline constexpr const char* kErrorPrefix = "keyturn: error: ";

// Something on the command line that keyturn refuses before it contacts anything.
struct UsageError {
    std::string text;
};

// Writes a refusal of the command line and where to read how it is written: the
// command's own --help when the command is known (`command` empty: keyturn's).
void WriteUsageError(std::ostream& err, const std::string& text, const std::string& command);

}  // namespace terminal
