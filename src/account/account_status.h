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
    // The profile's PASSWORD_ROLLOVER_TIME in days, such as "1" or "0.0416" ("0": no
    // rollover); none on a release without gradual password rollover,
    // or where the view cannot be read.
    std::optional<std::string> rolloverTime;
    // Whether a rollover period runs, in which the password before the last change signs
    // in too; none where the release has no such periods, or it cannot be told.
    std::optional<bool> inRollover;

    bool operator==(const AccountStatus&) const = default;
};

// The name as the dictionary stores it: an unquoted name upper-cased, a quoted one
// exactly as written between its quotes. `name` is one IsValidOracleName accepts.
std::string DictionaryName(std::string_view name);

// Reads the account of `username` (a name IsValidOracleName accepts) on the session's
// signed-in database, the name bound rather than written into the query; none when there
// is no such account. Raises db::DatabaseError, such as ORA-00942 for an administrator who
// may not read the view. The profile's rollover time is read beside it where it can be.
std::optional<AccountStatus> ReadAccountStatus(db::DatabaseSession& session,
                                               std::string_view username);

// The flags that an ACCOUNT_STATUS text carries; a rollover only when it says so.
AccountStatus StatusFromText(std::string accountStatus);

// Whether an ACCOUNT_STATUS text tells a rollover period: release 21 adds " & IN ROLLOVER",
// cut to the column's 32 characters after the longest of the others.
bool TellsRollover(std::string_view accountStatus);

// The PASSWORD_ROLLOVER_TIME of `profile` (as the dictionary names it), a profile that
// leaves it to DEFAULT read as DEFAULT's, a fraction with its leading zero; none when the
// release has no such limit. Raises
// db::DatabaseError for a view the signed-in account may not read.
std::optional<std::string> ReadRolloverTime(db::DatabaseSession& session,
                                            const std::string& profile);

// The view's columns that make a status, as read, and the status they make again: the
// status travels whole as these. None when `columns` are not as many as a status has.
db::TextRow StatusColumns(const AccountStatus& status);
std::optional<AccountStatus> StatusFromColumns(const db::TextRow& columns);

// One part of a status as a front end shows it: a flag, or a text that may be none.
struct StatusField {
    // As a script reads it, such as "account_status".
    const char* name;
    // A number is a count of days.
    std::variant<bool, std::optional<bool>, std::optional<std::string>, std::optional<double>>
        value;
};

// Every part, in the order shown; without a status, every text none and every flag false.
std::vector<StatusField> StatusFields(const AccountStatus* status);

// The status as one line for people, such as "SCOTT: account status OPEN, authentication
// PASSWORD, expiry date none, profile DEFAULT", with the profile's rollover time where it
// was read ("..., rollover time 1 day"); `username` as the dictionary names it.
std::string StatusLine(std::string_view username, const AccountStatus& status);

}  // namespace account
