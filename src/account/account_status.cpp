#include "account/account_status.h"

#include <charconv>
#include <utility>

#include "db/database_error.h"

namespace account {
namespace {

// Columns each short enough for any text column's buffer.
constexpr const char* kStatusQuery =
    "select account_status, to_char(expiry_date, 'YYYY-MM-DD'), authentication_type, profile "
    "from dba_users where username = :name";
constexpr std::size_t kColumns = 4;

// A row on releases that have the limit, for every profile: a number of days, or DEFAULT.
constexpr const char* kRolloverTimeQuery =
    "select limit from dba_profiles where profile = :profile "
    "and resource_name = 'PASSWORD_ROLLOVER_TIME'";
constexpr const char* kDefaultProfile = "DEFAULT";

bool Holds(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

std::string DictionaryName(std::string_view name) {
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
        return std::string(name.substr(1, name.size() - 2));
    }
    std::string stored(name);
    for (char& c : stored) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return stored;
}

bool TellsRollover(std::string_view accountStatus) {
    return accountStatus.find("& IN ROL") != std::string_view::npos;
}

AccountStatus StatusFromText(std::string accountStatus) {
    AccountStatus status;
    // Such as "OPEN", "EXPIRED & LOCKED(TIMED)" or, from release 21, "OPEN & IN ROLLOVER".
    status.locked = Holds(accountStatus, "LOCKED");
    status.lockTimed = Holds(accountStatus, "LOCKED(TIMED)");
    status.expired = Holds(accountStatus, "EXPIRED");
    status.inGrace = Holds(accountStatus, "EXPIRED(GRACE)");
    if (TellsRollover(accountStatus)) {
        status.inRollover = true;
    }
    status.accountStatus = std::move(accountStatus);
    return status;
}

db::TextRow StatusColumns(const AccountStatus& status) {
    return {status.accountStatus, status.expiryDate, status.authentication, status.profile,
            status.rolloverTime};
}

std::optional<AccountStatus> StatusFromColumns(const db::TextRow& columns) {
    if (columns.size() != kColumns + 1) {
        return std::nullopt;
    }
    const auto text = [&columns](std::size_t column) { return columns[column].value_or(""); };
    AccountStatus status = StatusFromText(text(0));
    status.expiryDate = columns[1];
    status.authentication = text(2);
    status.profile = columns[3];
    status.rolloverTime = columns[4];
    // A release whose profiles have the limit tells every period in the account's status.
    if (status.rolloverTime && !status.inRollover) {
        status.inRollover = false;
    }
    return status;
}

std::optional<std::string> ReadRolloverTime(db::DatabaseSession& session,
                                            const std::string& profile) {
    const auto limit = [&session](const std::string& name) -> std::optional<std::string> {
        const std::optional<db::TextRow> row =
            session.QueryTextRow(kRolloverTimeQuery, ":profile", name, 1);
        return row ? row->front() : std::nullopt;
    };
    std::optional<std::string> days = limit(profile);
    if (days == kDefaultProfile && profile != kDefaultProfile) {
        days = limit(kDefaultProfile);
    }
    // The view writes a fraction without its leading zero (".0416").
    if (days && days->rfind('.', 0) == 0) {
        days->insert(0, "0");
    }
    return days;
}

std::optional<AccountStatus> ReadAccountStatus(db::DatabaseSession& session,
                                               std::string_view username) {
    const std::optional<db::TextRow> row =
        session.QueryTextRow(kStatusQuery, ":name", DictionaryName(username), kColumns);
    if (!row) {
        return std::nullopt;
    }
    db::TextRow columns = *row;
    std::optional<std::string> rolloverTime;
    if (columns[3]) {
        try {
            rolloverTime = ReadRolloverTime(session, *columns[3]);
        } catch (const db::DatabaseError&) {
            // An administrator may read the accounts and not the profiles.
        }
    }
    columns.push_back(std::move(rolloverTime));
    return StatusFromColumns(columns);
}

std::vector<StatusField> StatusFields(const AccountStatus* status) {
    const AccountStatus none;
    const AccountStatus& s = status != nullptr ? *status : none;
    const auto read = [status](const std::string& text) {
        return status != nullptr ? std::optional<std::string>(text) : std::nullopt;
    };
    std::optional<double> rolloverDays;
    if (s.rolloverTime) {
        double days = 0;
        const std::string& text = *s.rolloverTime;
        const char* const end = text.data() + text.size();
        if (std::from_chars(text.data(), end, days).ptr == end) {
            rolloverDays = days;
        }
    }
    return {
        {"account_status", read(s.accountStatus)},
        {"locked", s.locked},
        {"lock_timed", s.lockTimed},
        {"expired", s.expired},
        {"in_grace", s.inGrace},
        {"expiry_date", s.expiryDate},
        {"authentication", read(s.authentication)},
        {"profile", s.profile},
        {"in_rollover", s.inRollover},
        {"rollover_time", rolloverDays},
    };
}

std::string StatusLine(std::string_view username, const AccountStatus& status) {
    return std::string(username) + ": account status " + status.accountStatus +
           ", authentication " + status.authentication + ", expiry date " +
           status.expiryDate.value_or("none") + ", profile " + status.profile.value_or("none") +
           (status.rolloverTime ? ", rollover time " + *status.rolloverTime +
                                      (*status.rolloverTime == "1" ? " day" : " days")
                                : "");
}

}  // namespace account
