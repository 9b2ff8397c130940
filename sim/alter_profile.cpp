#include "alter_profile.h"

#include <cstdlib>

#include "alter_user.h"
#include "rollover.h"
#include "sql_lexer.h"

namespace ocisim {

namespace {

// The number a number token holds; none for one such as "1.2.3".
std::optional<double> number_of(const Token& token) {
    if (token.kind != Token::Kind::number) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double number = std::strtod(token.value.c_str(), &end);
    return *end == '\0' ? std::optional(number) : std::nullopt;
}

std::variant<AlterProfile, OraError> parse(const Tokens& tokens, bool rollover_known) {
    // ALTER PROFILE name LIMIT PASSWORD_ROLLOVER_TIME n [/ m]
    if (tokens.size() < 3 ||
        (tokens[2].kind != Token::Kind::word && tokens[2].kind != Token::Kind::quoted_name)) {
        return ora(922);
    }
    AlterProfile change;
    change.profile =
        tokens[2].kind == Token::Kind::word ? stored_name(tokens[2].value) : tokens[2].value;
    if (change.profile.empty()) {
        return ora(1741);
    }
    if (tokens.size() < 4 || !tokens[3].is_word("LIMIT")) {
        return ora(922);
    }
    if (tokens.size() < 5 || !rollover_known || !tokens[4].is_word("PASSWORD_ROLLOVER_TIME")) {
        return ora(2376);
    }
    std::size_t i = 5;
    if (i >= tokens.size()) {
        return ora(922);
    }
    // A limit of 0 or lower, but for the 0 that turns rollover off.
    if (tokens[i].is_symbol('-')) {
        return invalid_profile_limit("PASSWORD_ROLLOVER_TIME");
    }
    auto days = number_of(tokens[i++]);
    if (days && i + 1 < tokens.size() && tokens[i].is_symbol('/')) {
        const auto divisor = number_of(tokens[i + 1]);
        if (!divisor || *divisor == 0) {
            return ora(divisor ? 1476 : 1722);
        }
        *days /= *divisor;
        i += 2;
    }
    if (!days) {
        return ora(1722);
    }
    if (i != tokens.size()) {
        // The limit given again, or another the stand-in does not keep.
        return ora(tokens[i].is_word("PASSWORD_ROLLOVER_TIME") ? 2376 : 922);
    }
    if (*days != 0 && !is_rollover_time(*days)) {
        return invalid_profile_limit("PASSWORD_ROLLOVER_TIME");
    }
    change.password_rollover_time = *days;
    return change;
}

}  // namespace

bool alters_profile(std::string_view text) {
    auto tokenized = tokenize(text);
    if (std::holds_alternative<OraError>(tokenized)) {
        return false;
    }
    Tokens& tokens = std::get<Tokens>(tokenized);
    const bool profile = tokens.size() > 1 && tokens[1].is_word("PROFILE");
    // An ALTER USER may carry a password.
    wipe(tokens);
    return profile;
}

std::variant<AlterProfile, OraError> parse_alter_profile(std::string_view text,
                                                         bool rollover_known) {
    auto tokenized = tokenize(text);
    if (auto* error = std::get_if<OraError>(&tokenized)) {
        return *error;
    }
    return parse(std::get<Tokens>(tokenized), rollover_known);
}

std::optional<OraError> apply_alter_profile(const AlterProfile& change, Database& database,
                                            const std::string& signed_in_account) {
    const auto self = database.accounts.find(signed_in_account);
    if (self == database.accounts.end() || !self->second.may_alter_users) {
        return ora(1031);
    }
    const auto profile = database.profiles.find(change.profile);
    if (profile == database.profiles.end()) {
        return profile_does_not_exist(change.profile);
    }
    profile->second.password_rollover_time = change.password_rollover_time;
    return std::nullopt;
}

}  // namespace ocisim
