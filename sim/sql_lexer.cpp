#include "sql_lexer.h"

#include <openssl/crypto.h>

#include "ascii_case.h"

namespace ocisim {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool starts_word(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
}

bool continues_word(char c) {
    return starts_word(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool Token::is_word(std::string_view keyword) const {
    if (kind != Kind::word || value.size() != keyword.size()) {
        return false;
    }
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        if (ascii_upper(value[i]) != keyword[i]) {
            return false;
        }
    }
    return true;
}

std::variant<Tokens, OraError> tokenize(std::string_view text) {
    // Each token takes at least one byte, so reserving one per byte means the
    // vector never grows: growing would move a password's token into a new
    // buffer and free the old one unwiped.
    Tokens tokens;
    tokens.reserve(text.size());
    const auto refuse = [&tokens](std::int32_t code) {
        wipe(tokens);
        return ora(code);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const std::size_t begin = i;
        if (is_blank(c)) {
            ++i;
        } else if (starts_word(c)) {
            while (i < text.size() && continues_word(text[i])) {
                ++i;
            }
            tokens.push_back(
                {Token::Kind::word, std::string(text.substr(begin, i - begin)), begin, i});
        } else if (is_digit(c)) {
            while (i < text.size() && (is_digit(text[i]) || text[i] == '.')) {
                ++i;
            }
            tokens.push_back(
                {Token::Kind::number, std::string(text.substr(begin, i - begin)), begin, i});
        } else if (c == '\'') {
            std::string value;
            ++i;
            for (;;) {
                if (i >= text.size()) {
                    return refuse(1756);
                }
                if (text[i] == '\'') {
                    if (i + 1 < text.size() && text[i + 1] == '\'') {
                        value += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            tokens.push_back({Token::Kind::literal, std::move(value), begin, i});
        } else if (c == '"') {
            const std::size_t close = text.find('"', i + 1);
            if (close == std::string_view::npos) {
                return refuse(1740);
            }
            i = close + 1;
            tokens.push_back({Token::Kind::quoted_name,
                              std::string(text.substr(begin + 1, close - begin - 1)), begin, i});
        } else {
            ++i;
            tokens.push_back({Token::Kind::symbol, std::string(1, c), begin, i});
        }
    }
    return tokens;
}

std::optional<std::size_t> reads_view(const Tokens& tokens, std::string_view view) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].is_word("FROM")) {
            continue;
        }
        std::size_t name = i + 1;
        if (name + 2 < tokens.size() && tokens[name].is_word("SYS") &&
            tokens[name + 1].is_symbol('.')) {
            name += 2;
        }
        return name < tokens.size() && tokens[name].is_word(view) ? std::optional(name)
                                                                  : std::nullopt;
    }
    return std::nullopt;
}

void wipe(std::string& text) {
    if (!text.empty()) {
        OPENSSL_cleanse(text.data(), text.size());
    }
    text.clear();
}

void wipe(Tokens& tokens) {
    for (auto& token : tokens) {
        wipe(token.value);
    }
}

}  // namespace ocisim
