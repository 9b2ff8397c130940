#pragma once

#include <string_view>

#include "db/database_session.h"

namespace account {

// Reads the database's major release from the first banner that names it; the two
// characters before the banner's first full stop, so release 7 reads as " 7".
extern const std::string_view kVersionProbe;

// Whether the signed-in database is below release 8. A probe the database refuses gives
// false and shows nothing: an administrator who cannot read the view is treated as on a
// current release.
bool ProbeOracle7(db::DatabaseSession& session);

}  // namespace account
