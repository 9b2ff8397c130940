#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace base {

// Oracle folds unquoted names, keywords and hash values to upper case in ASCII only,
// independent of the locale: every other byte stays as it is.
constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Upper-cases the text in place from `from` on, letter by letter.
inline void UpperCaseAscii(std::string& text, std::size_t from = 0) {
    for (std::size_t i = from; i < text.size(); ++i) {
        text[i] = AsciiUpper(text[i]);
    }
}

constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiUpper(x) == AsciiUpper(y);
           });
}

inline std::string AsciiUpperCased(std::string_view text) {
    std::string upper(text);
    UpperCaseAscii(upper);
    return upper;
}

}  // namespace base
