#include "server_time.h"

#include <charconv>

#include "ascii_case.h"
#include "sql_lexer.h"

namespace ocisim {

std::optional<std::variant<ServerTimeQuery, OraError>> parse_server_time(std::string_view text) {
    auto tokenized = tokenize(text);
    if (std::holds_alternative<OraError>(tokenized)) {
        return std::nullopt;
    }
    const Tokens& tokens = std::get<Tokens>(tokenized);
    if (!reads_view(tokens, "DUAL")) {
        return std::nullopt;
    }
    // "" takes the placeholder's name, "'..." a literal of that text.
    constexpr const char* kShape[] = {"SELECT",
                                      "TO_CHAR",
                                      "(",
                                      "SYS_EXTRACT_UTC",
                                      "(",
                                      "SYSTIMESTAMP",
                                      ")",
                                      "+",
                                      "NUMTODSINTERVAL",
                                      "(",
                                      ":",
                                      "",
                                      ",",
                                      "'SECOND",
                                      ")",
                                      ",",
                                      "'YYYY-MM-DD HH24:MI:SS",
                                      ")",
                                      "FROM",
                                      "DUAL"};
    if (tokens.size() != std::size(kShape)) {
        return ora(904);
    }
    ServerTimeQuery query;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view expected = kShape[i];
        const Token& token = tokens[i];
        const bool fits = expected.empty()           ? token.kind == Token::Kind::word
                          : expected.front() == '\'' ? token.kind == Token::Kind::literal &&
                                                           token.value == expected.substr(1)
                          : expected.size() == 1 ? token.is_symbol(expected[0])
                                                 : token.is_word(expected);
        if (!fits) {
            return ora(904);
        }
        if (expected.empty()) {
            for (char c : token.value) {
                query.placeholder += ascii_upper(c);
            }
        }
    }
    return query;
}

std::variant<std::string, OraError> server_time_after(std::string_view seconds, Seconds at) {
    Seconds ahead = 0;
    const char* const end = seconds.data() + seconds.size();
    if (seconds.empty() || std::from_chars(seconds.data(), end, ahead).ptr != end) {
        return ora(1722);
    }
    // "YYYY-MM-DDTHH:MM:SSZ" as the format model writes it.
    std::string text = format_utc(at + ahead);
    text[10] = ' ';
    text.pop_back();
    return text;
}

}  // namespace ocisim
