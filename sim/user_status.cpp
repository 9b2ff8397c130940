#include "user_status.h"

#include <utility>

#include "ascii_case.h"
#include "release.h"
#include "rollover.h"
#include "sql_lexer.h"

namespace ocisim {

namespace {

using Column = UserStatusQuery::Column;
using View = UserStatusQuery::View;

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

std::variant<UserStatusQuery, OraError> parse(const Tokens& tokens, View view) {
    UserStatusQuery query;
    query.view = view;
    std::size_t i = 1;  // past SELECT
    for (;;) {
        auto column = take_column(tokens, i);
        if (auto* refused = std::get_if<OraError>(&column)) {
            return *refused;
        }
        const Column taken = std::get<Column>(column);
        // The user's own view leaves out what only an administrator is shown.
        if (view == View::user_users &&
            (taken == Column::profile || taken == Column::authentication_type)) {
            return ora(904);
        }
        query.columns.push_back(taken);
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
    if (view == View::user_users) {
        return i == tokens.size() ? std::variant<UserStatusQuery, OraError>(query) : ora(900);
    }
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

std::optional<ParsedUserStatus> parse_user_status(std::string_view text) {
    auto tokenized = tokenize(text);
    // Text that is no statement is the banner reader's to refuse.
    if (std::holds_alternative<OraError>(tokenized)) {
        return std::nullopt;
    }
    const Tokens& tokens = std::get<Tokens>(tokenized);
    for (const auto& [name, view] :
         {std::pair{"DBA_USERS", View::dba_users}, std::pair{"USER_USERS", View::user_users}}) {
        if (reads_view(tokens, name)) {
            return ParsedUserStatus{view, parse(tokens, view)};
        }
    }
    return std::nullopt;
}

std::optional<OraError> check_release(const UserStatusQuery& query, const Database& database) {
    const int release = major_release(database);
    for (Column column : query.columns) {
        if (release < first_release_with(column)) {
            return ora(904);
        }
    }
    return std::nullopt;
}

std::vector<Row> evaluate(const UserStatusQuery& query, const Database& database,
                          std::string_view username, Seconds at) {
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
                row.texts.emplace_back(account_status(account, in_rollover(database, account, at)));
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

std::string account_status(const Account& account, bool in_rollover) {
    std::string status = account.expired ? "EXPIRED" : account.expires_soon ? "EXPIRED(GRACE)" : "";
    if (account.locked) {
        status += status.empty() ? "" : " & ";
        status += account.lock_timed ? "LOCKED(TIMED)" : "LOCKED";
    }
    if (status.empty()) {
        status = "OPEN";
    }
    if (in_rollover) {
        status += " & IN ROLLOVER";
    }
    // The column is 32 characters wide: the longest status is cut to fit.
    return status.substr(0, kStatusWidth);
}

}  // namespace ocisim
