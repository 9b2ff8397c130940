#pragma once

// Splits statement text into tokens the way Oracle's parser sees it: any run
// of blanks, tabs or line breaks separates, keywords are case-insensitive,
// '...' literals double their single quotes, "..." names are taken exactly.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "error_texts.h"

namespace ocisim {

struct Token {
    enum class Kind { word, quoted_name, literal, number, symbol };
    Kind kind;
    std::string value;  // literal and quoted name: the content, quotes undone
    std::size_t begin;  // the token's bytes in the source
    std::size_t end;

    bool is_word(std::string_view keyword) const;
    bool is_symbol(char c) const {
        return kind == Kind::symbol && value.size() == 1 && value[0] == c;
    }
};

using Tokens = std::vector<Token>;

// An unterminated literal gives ORA-01756, an unterminated name ORA-01740.
std::variant<Tokens, OraError> tokenize(std::string_view text);

// Where the first FROM names `view`, as such or as SYS.`view`: the position of
// the view's name. None where it names another or there is no FROM.
std::optional<std::size_t> reads_view(const Tokens& tokens, std::string_view view);

// Clears the tokens' texts before they are freed: one may be a password.
void wipe(Tokens& tokens);
void wipe(std::string& text);

}  // namespace ocisim
