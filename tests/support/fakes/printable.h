#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace account::testing {

// A short, printable rendering of a test input, for parameter names that CTest shows.
// Bytes that would upset a test name or a CMake list come out as \xNN.
inline std::string Printable(std::string_view text, std::size_t limit = 24) {
    if (text.empty()) {
        return "(empty)";
    }
    std::string out;
    for (const char c : text.substr(0, limit)) {
        if (c > 0x20 && c < 0x7f && c != ';' && c != '\\') {
            out += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            out += escaped;
        }
    }
    if (text.size() > limit) {
        out += "...(" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

}  // namespace account::testing
