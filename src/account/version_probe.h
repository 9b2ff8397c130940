#pragma once

#include <string_view>

#include "account/alter_user_form.h"
#include "db/database_session.h"

namespace account {

// Reads the database's major release from the first banner that names it; the two
// characters before the banner's first full stop, so release 7 reads as " 7".
extern const std::string_view kVersionProbe;

// Sets the form's Oracle 7 flag when the signed-in database is below release 8, and
// gives the flag. A probe the database refuses leaves the flag clear and shows nothing:
// an administrator who cannot read the view is treated as on a current release.
bool ProbeOracle7(AlterUserForm& form, db::DatabaseSession& session);

}  // namespace account
