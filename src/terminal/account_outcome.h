#pragma once

#include "terminal/account_change.h"
#include "terminal/database_jobs.h"
#include "terminal/outcome_writer.h"

namespace terminal {

// What one database's child process came to, as keyturn reports it: the run's reports,
// the success worded by what was done (a new password, a hash value, an identification,
// locked or unlocked, expired) or in a dry run by what would be, and a child that ran out
// of time or ended early said honestly, with whether the change may have been made.
// `newValueTyped`: a new password or hash value was typed (two empty answers to
// --password change only the account).
DatabaseOutcome AccountOutcome(const JobEnd& end, const AccountChange& change, bool newValueTyped);

// What the change does on a database whose release probe gave `oracle7`.
AccountEffects EffectsOf(const AccountChange& change, bool newValueTyped, bool oracle7);

}  // namespace terminal
