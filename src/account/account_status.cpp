#include "account/account_status.h"

#include <utility>

namespace account {
namespace {

// Three columns, each short enough for any text column's buffer.
constexpr const char* kStatusQuery =
    "select account_status, to_char(expiry_date, 'YYYY-MM-DD'), authentication_type "
    "from dba_users where username = :name";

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

std::optional<AccountStatus> ReadAccountStatus(db::DatabaseSession& session,
                                               std::string_view username) {
    const std::optional<db::TextRow> row =
        session.QueryTextRow(kStatusQuery, ":name", DictionaryName(username), 3);
    if (!row) {
        return std::nullopt;
    }
    const auto text = [&row](std::size_t column) { return (*row)[column].value_or(""); };
    AccountStatus status = StatusFromText(text(0));
    status.expiryDate = (*row)[1];
    status.authentication = text(2);
    return status;
}

}  // namespace account
