#include "profile_limit.h"

#include <cmath>
#include <cstdio>

#include "ascii_case.h"
#include "release.h"
#include "sql_lexer.h"

namespace ocisim {

namespace {

constexpr const char* kRolloverTime = "PASSWORD_ROLLOVER_TIME";

// Word by word, with `:` taking the placeholder and `'` the literal.
std::variant<ProfileLimitQuery, OraError> parse(const Tokens& tokens, std::size_t view) {
    constexpr const char* kShape[] = {"WHERE", "PROFILE",       "=", ":", "",
                                      "AND",   "RESOURCE_NAME", "=", "'"};
    // The limit alone is the column the stand-in reads.
    if (view < 3 || !tokens[1].is_word("LIMIT") || !tokens[2].is_word("FROM")) {
        return ora(904);
    }
    std::size_t i = view + 1;
    ProfileLimitQuery query;
    for (const char* piece : kShape) {
        if (i >= tokens.size()) {
            return ora(900);
        }
        const Token& token = tokens[i++];
        const std::string_view expected = piece;
        const bool fits = expected.empty()       ? token.kind == Token::Kind::word
                          : expected == "'"      ? token.kind == Token::Kind::literal
                          : expected.size() == 1 ? token.is_symbol(expected[0])
                                                 : token.is_word(expected);
        if (!fits) {
            return ora(900);
        }
        if (expected.empty()) {
            for (char c : token.value) {
                query.placeholder += ascii_upper(c);
            }
        } else if (expected == "'") {
            query.resource = token.value;
        }
    }
    return i == tokens.size() ? std::variant<ProfileLimitQuery, OraError>(query) : ora(900);
}

}  // namespace

std::optional<std::variant<ProfileLimitQuery, OraError>> parse_profile_limit(
    std::string_view text) {
    auto tokenized = tokenize(text);
    if (std::holds_alternative<OraError>(tokenized)) {
        return std::nullopt;
    }
    const Tokens& tokens = std::get<Tokens>(tokenized);
    if (const auto view = reads_view(tokens, "DBA_PROFILES")) {
        return parse(tokens, *view);
    }
    return std::nullopt;
}

std::vector<Row> evaluate(const ProfileLimitQuery& query, const Database& database,
                          std::string_view profile) {
    const auto found = database.profiles.find(std::string(profile));
    if (found == database.profiles.end() || query.resource != kRolloverTime ||
        !has_password_rollover(database)) {
        return {};
    }
    Row row;
    row.texts.emplace_back(limit_text(found->second.password_rollover_time));
    return {row};
}

std::string limit_text(double days) {
    // Four decimals, cut rather than rounded, without a leading zero or trailing ones.
    const long long ten_thousandths = std::llround(std::floor(days * 10000 + 1e-6));
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%04lld", ten_thousandths / 10000,
                  ten_thousandths % 10000);
    std::string out = text;
    while (out.back() == '0') {
        out.pop_back();
    }
    if (out.back() == '.') {
        out.pop_back();
    }
    if (out.size() > 1 && out.front() == '0') {
        out.erase(0, 1);
    }
    return out;
}

}  // namespace ocisim
