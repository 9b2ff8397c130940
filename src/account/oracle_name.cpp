#include "account/oracle_name.h"

#include <algorithm>
#include <cstddef>

#include "base/ascii.h"

namespace account {
namespace {

constexpr std::size_t kMaxNameBytes = 128;

using base::IsAsciiLetter;

bool IsUnquotedNameChar(char c) {
    return IsAsciiLetter(c) || base::IsAsciiDigit(c) || c == '_' || c == '$' || c == '#';
}

bool IsUnquotedName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameBytes && IsAsciiLetter(name.front()) &&
           std::all_of(name.begin(), name.end(), IsUnquotedNameChar);
}

bool IsQuotedName(std::string_view name) {
    if (name.size() < 3 || name.front() != '"' || name.back() != '"') {
        return false;
    }
    const std::string_view inner = name.substr(1, name.size() - 2);
    return inner.size() <= kMaxNameBytes &&
           std::none_of(inner.begin(), inner.end(), [](char c) { return c == '"' || c == '\0'; });
}

}  // namespace

bool IsValidOracleName(std::string_view name) {
    return IsUnquotedName(name) || IsQuotedName(name);
}

}  // namespace account
