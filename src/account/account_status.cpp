#include "account/account_status.h"

#include <utility>

namespace account {
namespace {

// Columns each short enough for any text column's buffer.
constexpr const char* kStatusQuery =
    "select account_status, to_char(expiry_date, 'YYYY-MM-DD'), authentication_type, profile "
    "from dba_users where username = :name";
constexpr std::size_t kColumns = 4;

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

AccountStatus StatusFromText(std::string accountStatus) {
    AccountStatus status;
    // Such as "OPEN", "EXPIRED & LOCKED(TIMED)" or, from release 21, "OPEN & IN ROLLOVER".
    status.locked = Holds(accountStatus, "LOCKED");
    status.lockTimed = Holds(accountStatus, "LOCKED(TIMED)");
    status.expired = Holds(accountStatus, "EXPIRED");
    status.inGrace = Holds(accountStatus, "EXPIRED(GRACE)");
    status.accountStatus = std::move(accountStatus);
    return status;
}

db::TextRow StatusColumns(const AccountStatus& status) {
    return {status.accountStatus, status.expiryDate, status.authentication, status.profile};
}

std::optional<AccountStatus> StatusFromColumns(const db::TextRow& columns) {
    if (columns.size() != kColumns) {
        return std::nullopt;
    }
    const auto text = [&columns](std::size_t column) { return columns[column].value_or(""); };
    AccountStatus status = StatusFromText(text(0));
    status.expiryDate = columns[1];
    status.authentication = text(2);
    status.profile = columns[3];
    return status;
}

std::optional<AccountStatus> ReadAccountStatus(db::DatabaseSession& session,
                                               std::string_view username) {
    const std::optional<db::TextRow> row =
        session.QueryTextRow(kStatusQuery, ":name", DictionaryName(username), kColumns);
    if (!row) {
        return std::nullopt;
    }
    return StatusFromColumns(*row);
}

std::vector<StatusField> StatusFields(const AccountStatus* status) {
    const AccountStatus none;
    const AccountStatus& s = status != nullptr ? *status : none;
    const auto read = [status](const std::string& text) {
        return status != nullptr ? std::optional<std::string>(text) : std::nullopt;
    };
    return {
        {"account_status", read(s.accountStatus)},
        {"locked", s.locked},
        {"lock_timed", s.lockTimed},
        {"expired", s.expired},
        {"in_grace", s.inGrace},
        {"expiry_date", s.expiryDate},
        {"authentication", read(s.authentication)},
        {"profile", s.profile},
    };
}

std::string StatusLine(std::string_view username, const AccountStatus& status) {
    return std::string(username) + ": account status " + status.accountStatus +
           ", authentication " + status.authentication + ", expiry date " +
           status.expiryDate.value_or("none") + ", profile " + status.profile.value_or("none");
}

}  // namespace account
