#pragma once

// The full version query over the instance view: `select version_full from
// [sys.]v$instance` (or sys.v_$instance), which release 18 brought, since the
// banner of release 19 says 19.0.0.0.0 whatever release update it runs.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "error_texts.h"
#include "handles.h"
#include "state.h"

namespace ocisim {

// None when the select reads another view. Otherwise the database's one row, or the
// error Oracle gives for a form the stand-in does not evaluate, or for a release
// whose view has no VERSION_FULL yet.
std::optional<std::variant<std::vector<Row>, OraError>> answer_instance_version(
    std::string_view text, const Database& database);

// Such as "19.12.0.0.0"; a database that stores none runs the banner's release.
std::string full_version(const Database& database);

}  // namespace ocisim
