#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "account/account_status.h"
#include "db/database_session.h"

namespace account {

// What a password change did to the account's password rollover period, in which the
// password before the change signs in too.
struct RolloverAfterChange {
    enum class Kind {
        // The period began with this change.
        Started,
        // It ran before the change, and keeps the end its first change gave it.
        Kept,
        // One runs; whether it began with this change cannot be told.
        Running,
    };
    Kind kind = Kind::Running;
    // When it ends, such as "2027-01-06 10:00:00 UTC", by the server's clock; none where
    // it cannot be known.
    std::optional<std::string> until;

    bool operator==(const RolloverAfterChange&) const = default;
};

// The account before an administrator's change, as far as it can be read; none where it
// cannot (nothing is raised).
std::optional<AccountStatus> StatusBeforeChange(db::DatabaseSession& session,
                                                std::string_view username);

// After an administrator's change of the password: the period the account is in, if any,
// against its status `before`. None where no period runs or it cannot be read.
std::optional<RolloverAfterChange> RolloverAfterAdministratorsChange(
    db::DatabaseSession& session, std::string_view username,
    const std::optional<AccountStatus>& before);

// After the user's own change, on the session the change signed in: from USER_USERS, as a
// user may read no profile.
std::optional<RolloverAfterChange> RolloverAfterOwnChange(db::DatabaseSession& session);

// The period in words, as a line goes on after the change: "rollover period started: both
// passwords sign in until 2027-01-06 10:00:00 UTC".
std::string DescribedRollover(const RolloverAfterChange& rollover);

}  // namespace account
