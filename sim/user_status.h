#pragma once

// The account status query over the DBA_USERS view: `select <columns> from
// [sys.]dba_users where username = :<placeholder>`, each column one of
// username, account_status, authentication_type, profile, or lock_date or
// expiry_date through to_char(..., 'YYYY-MM-DD'), answered from the store;
// and over USER_USERS, the signed-in account's own row, which anyone may read:
// `select <columns> from [sys.]user_users`, without the profile and the
// authentication type.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "clock.h"
#include "error_texts.h"
#include "handles.h"
#include "state.h"

namespace ocisim {

struct UserStatusQuery {
    enum class Column { username, account_status, authentication_type, profile, expiry_date };
    enum class View { dba_users, user_users };
    View view = View::dba_users;
    std::vector<Column> columns;
    std::string placeholder;  // upper-cased, without its colon; empty on USER_USERS
};

struct ParsedUserStatus {
    UserStatusQuery::View view;
    // The query, or the error Oracle gives for a form the stand-in does not
    // evaluate or a column the view does not have.
    std::variant<UserStatusQuery, OraError> query;
};

// None when the query reads from another view than these two, or cannot be read.
std::optional<ParsedUserStatus> parse_user_status(std::string_view text);

// ORA-00904 for a column the database's release does not have yet: the view has
// ACCOUNT_STATUS and EXPIRY_DATE from release 8 on, AUTHENTICATION_TYPE from 11 on;
// USERNAME and PROFILE it always had.
std::optional<OraError> check_release(const UserStatusQuery& query, const Database& database);

// The account's row at `at`; none when no account has the name, which is
// compared exactly, as the view stores it.
std::vector<Row> evaluate(const UserStatusQuery& query, const Database& database,
                          std::string_view username, Seconds at);

inline constexpr std::size_t kStatusWidth = 32;

// DBA_USERS.ACCOUNT_STATUS of an account, such as "EXPIRED(GRACE) & LOCKED" or
// "OPEN & IN ROLLOVER".
std::string account_status(const Account& account, bool in_rollover);

}  // namespace ocisim
