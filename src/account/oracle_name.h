#pragma once

#include <string_view>

namespace account {

// Whether the text can stand as a user name in an SQL statement as it is: an unquoted
// name (an ASCII letter, then ASCII letters, digits, '_', '$' or '#') or a quoted one
// (a double quote, bytes that are neither a double quote nor zero, a double quote),
// each with at most 128 bytes of name.
bool IsValidOracleName(std::string_view name);

}  // namespace account
