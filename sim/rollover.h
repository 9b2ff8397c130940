#pragma once

// Gradual password rollover: a password change under a profile with a rollover time
// begins a period in which the password before it signs in too, so that the tiers of an
// application can be given the new one one by one.

#include <optional>
#include <string>
#include <string_view>

#include "clock.h"
#include "state.h"

namespace ocisim {

// PASSWORD_ROLLOVER_TIME, when not 0, lies from an hour to 60 days.
bool is_rollover_time(double days);

// When the account's rollover period ends, if one is running at `at`. The period is
// measured with the profile's rollover time as it is now: a profile changed meanwhile
// shortens or lengthens it, as the server does.
std::optional<Seconds> rollover_end(const Database& database, const Account& account, Seconds at);

inline bool in_rollover(const Database& database, const Account& account, Seconds at) {
    return rollover_end(database, account, at).has_value();
}

// Whether `password` proves the account: by its verifier, or during its rollover period
// by the one before.
bool proves(const Database& database, const Account& account, std::string_view password,
            Seconds at);

// Identifies the account by a new password verifier, as a change by the user or an
// administrator does. The first change under a profile with a rollover time begins the
// period; a change within it keeps the period's start and the password before it.
void change_verifier(const Database& database, Account& account, std::string verifier, Seconds at);

}  // namespace ocisim
