#pragma once

#include <optional>
#include <string>
#include <string_view>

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

}  // namespace account
