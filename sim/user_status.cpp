#include "user_status.h"

#include <utility>

#include "ascii_case.h"
#include "sql_lexer.h"

namespace ocisim {

namespace {

using Column = UserStatusQuery::Column;

bool names_users_view(const Tokens& tokens, std::size_t from) {
    if (from + 2 < tokens.size() && tokens[from].is_word("SYS") &&
        tokens[from + 1].is_symbol('.')) {
        from += 2;
    }
    return from < tokens.size() && tokens[from].is_word("DBA_USERS");
}

// A date column as to_char(<column>, 'YYYY-MM-DD'); moves past it.
std::optional<Column> take_date(const Tokens& tokens, std::size_t& i) {
    if (i + 5 >= tokens.size() || !tokens[i].is_word("TO_CHAR") || !tokens[i + 1].is_symbol('(') ||
        !tokens[i + 2].is_word("EXPIRY_DATE") || !tokens[i + 3].is_symbol(',') ||
        tokens[i + 4].kind != Token::Kind::literal || tokens[i + 4].value != "YYYY-MM-DD" ||
        !tokens[i + 5].is_symbol(')')) {
        return std::nullopt;
    }
    i += 6;
    return Column::expiry_date;
}

std::variant<Column, OraError> take_column(const Tokens& tokens, std::size_t& i) {
    if (auto date = take_date(tokens, i)) {
        return *date;
    }
    if (i >= tokens.size() || tokens[i].kind != Token::Kind::word) {
        return ora(900);
    }
    constexpr std::pair<const char*, Column> kColumns[] = {
        {"USERNAME", Column::username},
        {"ACCOUNT_STATUS", Column::account_status},
        {"AUTHENTICATION_TYPE", Column::authentication_type},
        {"PROFILE", Column::profile}};
    for (const auto& [name, column] : kColumns) {
        if (tokens[i].is_word(name)) {
            ++i;
            return column;
        }
    }
    return ora(904);
}

std::variant<UserStatusQuery, OraError> parse(const Tokens& tokens) {
    UserStatusQuery query;
    std::size_t i = 1;  // past SELECT
    for (;;) {
        auto column = take_column(tokens, i);
        if (auto* refused = std::get_if<OraError>(&column)) {
            return *refused;
        }
        query.columns.push_back(std::get<Column>(column));
        if (i < tokens.size() && tokens[i].is_symbol(',')) {
            ++i;
            continue;
        }
        break;
    }
    // Only the view, and the comparison of the name with one placeholder.
    if (i >= tokens.size() || !tokens[i].is_word("FROM")) {
        return ora(923);
    }
    i += tokens[i + 1].is_word("SYS") ? 4 : 2;
    if (i + 5 != tokens.size() || !tokens[i].is_word("WHERE") ||
        !tokens[i + 1].is_word("USERNAME") || !tokens[i + 2].is_symbol('=') ||
        !tokens[i + 3].is_symbol(':') || tokens[i + 4].kind != Token::Kind::word) {
        return ora(900);
    }
    for (char c : tokens[i + 4].value) {
        query.placeholder += ascii_upper(c);
    }
    return query;
}

// The major release the first banner names, as in "Oracle7 Server Release 7.3.4.0.0";
// a database that names none is taken as a current one.
int release_of(const Database& database) {
    if (database.banners.empty()) {
        return 19;
    }
    const std::string& banner = database.banners.front();
    const std::size_t at = banner.find("Release ");
    if (at == std::string::npos) {
        return 19;
    }
    int release = 0;
    for (std::size_t i = at + 8; i < banner.size() && banner[i] >= '0' && banner[i] <= '9'; ++i) {
        release = release * 10 + (banner[i] - '0');
    }
    return release;
}

int first_release_with(Column column) {
    switch (column) {
        case Column::username:
        case Column::profile:
            return 0;
        case Column::account_status:
        case Column::expiry_date:
            return 8;
        case Column::authentication_type:
            return 11;
    }
    return 0;
}

const char* authentication_type(const Account& account) {
    if (account.identification == "external") {
        return "EXTERNAL";
    }
    return account.identification == "global" ? "GLOBAL" : "PASSWORD";
}

}  // namespace

std::optional<std::variant<UserStatusQuery, OraError>> parse_user_status(std::string_view text) {
    auto tokenized = tokenize(text);
    // Text that is no statement is the banner reader's to refuse.
    if (std::holds_alternative<OraError>(tokenized)) {
        return std::nullopt;
    }
    const Tokens& tokens = std::get<Tokens>(tokenized);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].is_word("FROM")) {
            if (!names_users_view(tokens, i + 1)) {
                return std::nullopt;
            }
            return parse(tokens);
        }
    }
    return std::nullopt;
}

std::optional<OraError> check_release(const UserStatusQuery& query, const Database& database) {
    const int release = release_of(database);
    for (Column column : query.columns) {
        if (release < first_release_with(column)) {
            return ora(904);
        }
    }
    return std::nullopt;
}

std::vector<Row> evaluate(const UserStatusQuery& query, const Database& database,
                          std::string_view username) {
    const auto found = database.accounts.find(std::string(username));
    if (found == database.accounts.end()) {
        return {};
    }
    const Account& account = found->second;
    Row row;
    for (Column column : query.columns) {
        switch (column) {
            case Column::username:
                row.texts.emplace_back(found->first);
                break;
            case Column::account_status:
                row.texts.emplace_back(account_status(account));
                break;
            case Column::authentication_type:
                row.texts.emplace_back(authentication_type(account));
                break;
            case Column::profile:
                row.texts.emplace_back(account.profile);
                break;
            case Column::expiry_date:
                row.texts.push_back(account.expiry_date.empty()
                                        ? std::nullopt
                                        : std::optional<std::string>(account.expiry_date));
                break;
        }
    }
    return {row};
}

std::string account_status(const Account& account) {
    std::string expiry = account.expired ? "EXPIRED" : account.expires_soon ? "EXPIRED(GRACE)" : "";
    std::string lock = !account.locked ? "" : account.lock_timed ? "LOCKED(TIMED)" : "LOCKED";
    if (expiry.empty() && lock.empty()) {
        return "OPEN";
    }
    if (expiry.empty() || lock.empty()) {
        return expiry + lock;
    }
    return expiry + " & " + lock;
}

}  // namespace ocisim
