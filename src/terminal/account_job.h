#pragma once

#include <string>

#include "terminal/account_change.h"
#include "terminal/secrets.h"

namespace terminal {

// The change on one database, as its child process makes it: the run over a connection
// of the child's own, each report sent to the parent through `channel` as it is
// delivered. In a dry run the connection attaches and signs in (the administrator, or
// for one's own password the user, which proves the current password) and probes the
// release, but sends no change.
void ChangeOnOneDatabase(const AccountChange& change, const Secrets& secrets,
                         const std::string& alias, int channel);

}  // namespace terminal
