#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace account::testing {

// How the database would split a statement, as far as the alter user statements go:
// words (keywords and unquoted names), "quoted names", 'string literals' with ''
// standing for one quote, and every other byte on its own.
struct SqlToken {
    enum class Kind { Word, QuotedName, Literal, Other };

    Kind kind;
    std::string text;  // the bytes between the quotes of a name or literal, '' undone
    bool spaced;       // white space before it; false for the first token

    bool operator==(const SqlToken&) const = default;
};

// Nothing when a quoted name or literal is never closed.
std::optional<std::vector<SqlToken>> TokenizeSql(std::string_view statement);

}  // namespace account::testing
