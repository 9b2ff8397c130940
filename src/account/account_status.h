#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "db/database_session.h"

namespace account {

// An account as the data dictionary (DBA_USERS) keeps it.
struct AccountStatus {
    // ACCOUNT_STATUS as the view gives it, such as "EXPIRED(GRACE) & LOCKED(TIMED)".
    std::string accountStatus;
    bool locked = false;
    bool lockTimed = false;  // locked after failed sign-ins, until a time has passed
    bool expired = false;
    bool inGrace = false;  // expired, but sign-ins still succeed with a warning
    // "YYYY-MM-DD"; none when the password never expires.
    std::optional<std::string> expiryDate;
    // "PASSWORD", "EXTERNAL" or "GLOBAL".
    std::string authentication;
    // The profile of resource and password limits, such as "DEFAULT".
    std::optional<std::string> profile;

    bool operator==(const AccountStatus&) const = default;
};

// The name as the dictionary stores it: an unquoted name upper-cased, a quoted one
// exactly as written between its quotes. `name` is one IsValidOracleName accepts.
std::string DictionaryName(std::string_view name);

// Reads the account of `username` (a name IsValidOracleName accepts) on the session's
// signed-in database with one query, the name bound rather than written into it; none
// when there is no such account. Raises db::DatabaseError, such as ORA-00942 for an
// administrator who may not read the view.
std::optional<AccountStatus> ReadAccountStatus(db::DatabaseSession& session,
                                               std::string_view username);

// The flags that an ACCOUNT_STATUS text carries.
AccountStatus StatusFromText(std::string accountStatus);

// The view's columns that make a status, as read, and the status they make again: the
// status travels whole as these. None when `columns` are not as many as a status has.
db::TextRow StatusColumns(const AccountStatus& status);
std::optional<AccountStatus> StatusFromColumns(const db::TextRow& columns);

// One part of a status as a front end shows it: a flag, or a text that may be none.
struct StatusField {
    // As a script reads it, such as "account_status".
    const char* name;
    std::variant<bool, std::optional<std::string>> value;
};

// Every part, in the order shown; without a status, every text none and every flag false.
std::vector<StatusField> StatusFields(const AccountStatus* status);

// The status as one line for people, such as "SCOTT: account status OPEN, authentication
// PASSWORD, expiry date none, profile DEFAULT"; `username` as the dictionary names it.
std::string StatusLine(std::string_view username, const AccountStatus& status);

}  // namespace account
