#pragma once

#include <string>

#include "terminal/commands/account_change.h"
#include "terminal/fleet/job_messages.h"
#include "terminal/input/secrets.h"
#include "terminal/output/database_outcome.h"

namespace terminal {

// The change on one database, as its child process makes it: the core's run over a
// connection of the child's own, each report told to the parent as it is delivered, and
// the outcome worded as keyturn says it (what was done, what was not, or in a dry run what
// would be). In a dry run the connection attaches and signs in (the administrator, or for
// one's own password the user, which proves the current password) and probes the release,
// but sends no change. The child's copies of the secrets are wiped as it ends.
DatabaseOutcome ChangeOnDatabase(const AccountChange& change, Secrets& secrets,
                                 const std::string& alias, ParentChannel& channel);

}  // namespace terminal
