#include "version_probe.h"

#include <cstdlib>

#include "sql_lexer.h"

namespace ocisim {

namespace {

// A shape of tokens: keywords and symbols must match, the rest are captured
// in order.
enum class Slot { literal, integer };

struct Piece {
    const char* keyword_or_symbol;  // null: a captured slot
    Slot slot;
};

constexpr Piece kw(const char* text) {
    return {text, Slot::literal};
}
constexpr Piece capture(Slot slot) {
    return {nullptr, slot};
}

constexpr Piece kProbe[] = {kw("SELECT"), kw("TO_NUMBER"),
                            kw("("),      kw("SUBSTR"),
                            kw("("),      kw("BANNER"),
                            kw(","),      kw("INSTR"),
                            kw("("),      kw("BANNER"),
                            kw(","),      capture(Slot::literal),
                            kw(")"),      capture(Slot::integer),
                            kw(","),      capture(Slot::integer),
                            kw(")"),      kw(")"),
                            kw("FROM"),   kw("SYS"),
                            kw("."),      kw("V_$VERSION"),
                            kw("WHERE"),  kw("BANNER"),
                            kw("LIKE"),   capture(Slot::literal)};

bool matches(const Token& token, const char* expected) {
    if (expected[1] == '\0' && !(expected[0] >= 'A' && expected[0] <= 'Z')) {
        return token.is_symbol(expected[0]);
    }
    return token.is_word(expected);
}

// A signed integer may arrive as "-" "2" or "+" "2" or just "2".
bool take_integer(const Tokens& tokens, std::size_t& i, long long& out) {
    long long sign = 1;
    if (i < tokens.size() && (tokens[i].is_symbol('-') || tokens[i].is_symbol('+'))) {
        sign = tokens[i].is_symbol('-') ? -1 : 1;
        ++i;
    }
    if (i >= tokens.size() || tokens[i].kind != Token::Kind::number ||
        tokens[i].value.find('.') != std::string::npos || tokens[i].value.size() > 9) {
        return false;
    }
    out = sign * std::strtoll(tokens[i].value.c_str(), nullptr, 10);
    ++i;
    return true;
}

bool reads_banner_view(const Tokens& tokens, std::size_t from) {
    return from + 2 < tokens.size() && tokens[from].is_word("SYS") &&
           tokens[from + 1].is_symbol('.') && tokens[from + 2].is_word("V_$VERSION");
}

OraError refuse(const Tokens& tokens) {
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].is_word("FROM")) {
            return reads_banner_view(tokens, i + 1) ? ora(900) : ora(942);
        }
    }
    return ora(900);
}

}  // namespace

std::variant<VersionProbe, OraError> parse_select(std::string_view text) {
    auto lexed = tokenize(text);
    if (auto* error = std::get_if<OraError>(&lexed)) {
        return *error;
    }
    const auto& tokens = std::get<Tokens>(lexed);
    VersionProbe probe;
    std::size_t i = 0;
    int literals = 0;
    int integers = 0;
    for (const Piece& piece : kProbe) {
        if (piece.keyword_or_symbol != nullptr) {
            if (i >= tokens.size() || !matches(tokens[i], piece.keyword_or_symbol)) {
                return refuse(tokens);
            }
            ++i;
        } else if (piece.slot == Slot::literal) {
            if (i >= tokens.size() || tokens[i].kind != Token::Kind::literal) {
                return refuse(tokens);
            }
            (literals++ == 0 ? probe.needle : probe.pattern) = tokens[i++].value;
        } else if (!take_integer(tokens, i, integers++ == 0 ? probe.offset : probe.length)) {
            return refuse(tokens);
        }
    }
    if (i != tokens.size()) {
        return refuse(tokens);
    }
    return probe;
}

std::vector<Row> evaluate(const VersionProbe& probe, const std::vector<std::string>& banners) {
    std::vector<Row> rows;
    for (const auto& banner : banners) {
        if (!sql_like(banner, probe.pattern)) {
            continue;
        }
        std::optional<std::string> text;
        if (const auto position = sql_instr(banner, probe.needle)) {
            text = sql_substr(banner, *position + probe.offset, probe.length);
        }
        auto number = sql_to_number(text);
        Row row;
        if (auto* error = std::get_if<OraError>(&number)) {
            row.error = *error;
        } else {
            row.value = std::get<std::optional<double>>(number);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool sql_like(std::string_view text, std::string_view pattern) {
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '_' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '%') {
            star = p++;
            resume = t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '%') {
        ++p;
    }
    return p == pattern.size();
}

std::optional<long long> sql_instr(std::string_view text, std::string_view needle) {
    if (needle.empty() || text.empty()) {
        return std::nullopt;
    }
    const auto at = text.find(needle);
    return at == std::string_view::npos ? 0 : static_cast<long long>(at) + 1;
}

std::optional<std::string> sql_substr(std::string_view text, long long start, long long length) {
    const auto size = static_cast<long long>(text.size());
    if (length < 1 || size == 0) {
        return std::nullopt;
    }
    if (start == 0) {
        start = 1;
    }
    long long from = 0;
    if (start > 0) {
        if (start > size) {
            return std::nullopt;
        }
        from = start - 1;
    } else {
        if (-start > size) {
            return std::nullopt;
        }
        from = size + start;
    }
    return std::string(
        text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(length)));
}

std::variant<std::optional<double>, OraError> sql_to_number(
    const std::optional<std::string>& text) {
    if (!text) {
        return std::optional<double>{};
    }
    const std::string& s = *text;
    std::size_t i = 0;
    std::size_t end = s.size();
    while (i < end && s[i] == ' ') {
        ++i;
    }
    while (end > i && s[end - 1] == ' ') {
        --end;
    }
    const std::string body = s.substr(i, end - i);
    std::size_t k = 0;
    if (k < body.size() && (body[k] == '+' || body[k] == '-')) {
        ++k;
    }
    std::size_t digits = 0;
    while (k < body.size() && body[k] >= '0' && body[k] <= '9') {
        ++k;
        ++digits;
    }
    if (k < body.size() && body[k] == '.') {
        ++k;
        while (k < body.size() && body[k] >= '0' && body[k] <= '9') {
            ++k;
            ++digits;
        }
    }
    if (digits > 0 && k < body.size() && (body[k] == 'e' || body[k] == 'E')) {
        std::size_t e = k + 1;
        if (e < body.size() && (body[e] == '+' || body[e] == '-')) {
            ++e;
        }
        const std::size_t exponent_start = e;
        while (e < body.size() && body[e] >= '0' && body[e] <= '9') {
            ++e;
        }
        k = e > exponent_start ? e : k;
    }
    if (digits == 0 || k != body.size()) {
        return ora(1722);
    }
    return std::optional<double>{std::strtod(body.c_str(), nullptr)};
}

}  // namespace ocisim
