#pragma once

#include <algorithm>
#include <string>

namespace account::testing {

// Whether the string is empty and every byte of its buffer, spare capacity and
// terminator included, is zero. libstdc++ allocates capacity() + 1 bytes, and a
// short string's buffer is that many bytes inside the object, so all are readable.
inline bool Wiped(const std::string& text) {
    const char* const begin = text.data();
    return text.empty() &&
           std::all_of(begin, begin + text.capacity() + 1, [](char c) { return c == '\0'; });
}

}  // namespace account::testing
