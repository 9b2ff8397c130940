#pragma once

// ALTER PROFILE name LIMIT PASSWORD_ROLLOVER_TIME days, the one limit the stand-in
// keeps, with its days a number or a quotient of two (such as 1/24 for an hour).

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "error_texts.h"
#include "state.h"

namespace ocisim {

struct AlterProfile {
    std::string profile;  // as the dictionary stores it
    double password_rollover_time = 0;
};

// Whether the statement is an ALTER PROFILE, told by its second word.
bool alters_profile(std::string_view text);

// Syntax errors and limits out of bounds come back as Oracle reports them; a release
// without password rollover knows no such limit.
std::variant<AlterProfile, OraError> parse_alter_profile(std::string_view text,
                                                         bool rollover_known);

// Checks the signed-in account's right to change profiles, then changes the profile.
std::optional<OraError> apply_alter_profile(const AlterProfile& change, Database& database,
                                            const std::string& signed_in_account);

}  // namespace ocisim
