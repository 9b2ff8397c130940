#pragma once

// Oracle folds unquoted names and keywords to upper case in ASCII only, and
// independent of the locale; every other byte stays as it is.

namespace ocisim {

inline char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace ocisim
