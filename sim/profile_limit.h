#pragma once

// The profile limit query over the DBA_PROFILES view: `select limit from
// [sys.]dba_profiles where profile = :<placeholder> and resource_name = '<name>'`,
// answered from the store for PASSWORD_ROLLOVER_TIME, the one limit it keeps.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "error_texts.h"
#include "handles.h"
#include "state.h"

namespace ocisim {

struct ProfileLimitQuery {
    std::string placeholder;  // upper-cased, without its colon
    std::string resource;     // as the literal gives it
};

// None when the query reads from another view than DBA_PROFILES, or cannot be read.
// Otherwise the query, or the error Oracle gives for a form the stand-in does not
// evaluate or a column the view does not have.
std::optional<std::variant<ProfileLimitQuery, OraError>> parse_profile_limit(std::string_view text);

// The profile's row; none when no profile has the name, compared exactly, or the
// database's release has no such limit.
std::vector<Row> evaluate(const ProfileLimitQuery& query, const Database& database,
                          std::string_view profile);

// A number of days as the LIMIT column writes it: "1", "1.5", ".0416".
std::string limit_text(double days);

}  // namespace ocisim
