#include "account/rollover_change.h"

#include <charconv>
#include <cmath>

#include "db/database_error.h"

namespace account {
namespace {

constexpr const char* kOwnStatusQuery = "select account_status from user_users";
// The end by the server's clock, which decides it; the client's may differ.
constexpr const char* kEndQuery =
    "select to_char(sys_extract_utc(systimestamp) + numtodsinterval(:seconds, 'SECOND'), "
    "'YYYY-MM-DD HH24:MI:SS') from dual";

constexpr double kMinutesPerDay = 24 * 60;
constexpr long long kSecondsPerMinute = 60;

// A period that began just now ends after the rollover time. The view cuts the days to
// four decimals (an hour reads .0416), so the time is taken to the nearest minute.
std::optional<std::string> EndFromNow(db::DatabaseSession& session, const std::string& days) {
    double value = 0;
    const char* const end = days.data() + days.size();
    if (std::from_chars(days.data(), end, value).ptr != end || value <= 0) {
        return std::nullopt;
    }
    const long long seconds = std::llround(value * kMinutesPerDay) * kSecondsPerMinute;
    const std::optional<db::TextRow> row =
        session.QueryTextRow(kEndQuery, ":seconds", std::to_string(seconds), 1);
    if (!row || !row->front()) {
        return std::nullopt;
    }
    return *row->front() + " UTC";
}

}  // namespace

std::optional<AccountStatus> StatusBeforeChange(db::DatabaseSession& session,
                                                std::string_view username) {
    try {
        return ReadAccountStatus(session, username);
    } catch (const db::DatabaseError&) {
        return std::nullopt;
    }
}

std::optional<RolloverAfterChange> RolloverAfterAdministratorsChange(
    db::DatabaseSession& session, std::string_view username,
    const std::optional<AccountStatus>& before) {
    try {
        const std::optional<AccountStatus> after = ReadAccountStatus(session, username);
        if (!after || after->inRollover != true) {
            return std::nullopt;
        }
        RolloverAfterChange rollover;
        if (!before) {
            return rollover;
        }
        if (before->inRollover == true) {
            rollover.kind = RolloverAfterChange::Kind::Kept;
            return rollover;
        }
        rollover.kind = RolloverAfterChange::Kind::Started;
        if (after->rolloverTime) {
            rollover.until = EndFromNow(session, *after->rolloverTime);
        }
        return rollover;
    } catch (const db::DatabaseError&) {
        // The change was made; only its words are the poorer.
        return std::nullopt;
    }
}

std::optional<RolloverAfterChange> RolloverAfterOwnChange(db::DatabaseSession& session) {
    try {
        const std::optional<db::TextRow> row = session.QueryTextRow(kOwnStatusQuery, "", "", 1);
        if (!row || !row->front() || !TellsRollover(*row->front())) {
            return std::nullopt;
        }
        return RolloverAfterChange{};
    } catch (const db::DatabaseError&) {
        return std::nullopt;
    }
}

std::string DescribedRollover(const RolloverAfterChange& rollover) {
    switch (rollover.kind) {
        case RolloverAfterChange::Kind::Started:
            return "rollover period started: both passwords sign in until " +
                   rollover.until.value_or("the profile's rollover time has passed");
        case RolloverAfterChange::Kind::Kept:
            return "changed within a rollover period, which keeps its end: the password "
                   "before the period signs in too until then";
        case RolloverAfterChange::Kind::Running:
            break;
    }
    return "in a rollover period: the password before it signs in too until the period ends";
}

}  // namespace account
