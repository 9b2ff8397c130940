#include "fuzz/sql_tokens.h"

namespace account::testing {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsWordStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsWordChar(char c) {
    return IsWordStart(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
}

}  // namespace

std::optional<std::vector<SqlToken>> TokenizeSql(std::string_view s) {
    std::vector<SqlToken> tokens;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t start = i;
        while (i < s.size() && IsSpace(s[i])) {
            ++i;
        }
        if (i == s.size()) {
            break;
        }
        SqlToken token{SqlToken::Kind::Other, {}, i > start};
        const char c = s[i];
        if (IsWordStart(c)) {
            token.kind = SqlToken::Kind::Word;
            while (i < s.size() && IsWordChar(s[i])) {
                token.text += s[i++];
            }
        } else if (c == '"') {
            token.kind = SqlToken::Kind::QuotedName;
            const std::size_t close = s.find('"', i + 1);
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            token.text = s.substr(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == '\'') {
            token.kind = SqlToken::Kind::Literal;
            for (++i;; ++i) {
                if (i == s.size()) {
                    return std::nullopt;
                }
                if (s[i] == '\'') {
                    if (i + 1 < s.size() && s[i + 1] == '\'') {
                        token.text += '\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                token.text += s[i];
            }
        } else {
            token.text = c;
            ++i;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace account::testing
