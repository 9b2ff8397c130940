#include "rollover.h"

#include <cmath>

#include "release.h"
#include "verifier.h"

namespace ocisim {

namespace {

constexpr double kSecondsPerDay = 24 * 60 * 60;

double rollover_time(const Database& database, const Account& account) {
    const auto profile = database.profiles.find(account.profile);
    return profile == database.profiles.end() || !has_password_rollover(database)
               ? 0
               : profile->second.password_rollover_time;
}

}  // namespace

bool is_rollover_time(double days) {
    return days >= 1.0 / 24 && days <= 60;
}

std::optional<Seconds> rollover_end(const Database& database, const Account& account, Seconds at) {
    if (!account.rollover) {
        return std::nullopt;
    }
    const Seconds end =
        account.rollover->started + std::llround(rollover_time(database, account) * kSecondsPerDay);
    return at < end ? std::optional<Seconds>(end) : std::nullopt;
}

bool proves(const Database& database, const Account& account, std::string_view password,
            Seconds at) {
    return verifier_matches(account.verifier, password) ||
           (in_rollover(database, account, at) &&
            verifier_matches(account.rollover->old_verifier, password));
}

void change_verifier(const Database& database, Account& account, std::string verifier, Seconds at) {
    if (rollover_time(database, account) == 0) {
        account.rollover.reset();
    } else if (!in_rollover(database, account, at)) {
        account.rollover = account.identification == "password"
                               ? std::optional<Rollover>(Rollover{account.verifier, at})
                               : std::nullopt;
    }
    account.identification = "password";
    account.verifier = std::move(verifier);
    account.certificate.clear();
    account.directory.clear();
    account.expired = false;
    account.expires_soon = false;
}

}  // namespace ocisim
