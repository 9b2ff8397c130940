#pragma once

#include <optional>
#include <string>

#include "account/alter_user_report.h"
#include "account/alter_user_request.h"
#include "account/compose_alter_user.h"
#include "db/database_session.h"

namespace account {

// What one run came to, beside the reports it delivered.
struct AlterUserOutcome {
    // Whether the database made the change: the success was reported, whatever came
    // after it (a sign-out that fails after the change still counts as changed).
    bool changed = false;
    // What the version probe found: whether the database is below release 8. Only an
    // administrator run that signed in probes; none is left by any other run.
    std::optional<bool> oracle7;
    // An administrator run that composed its statement: that statement with the new
    // password or hash value as kMask, fit to be printed. Empty when none was composed.
    std::string maskedStatement;
    // What the change does, known once the statement is composed (or, for one's own
    // password, once the run gets that far); empty before.
    AlterUserEffects effects;
    // The success message as the run reported it; empty when it reported none.
    std::string message;

    // The change was made and did everything that was asked of it.
    bool Complete() const { return changed && effects.notDone.empty(); }
};

// One press of "Alter User": attaches to the request's database, checks the request,
// changes the user's own password or, in advanced mode, signs in as the administrator,
// probes the release and runs one composed statement; then detaches, however it ends.
//
// Every report goes to `reporter` as soon as it is known, in order; only a database
// error is caught, and reported. The request's passwords are the only copies handed to
// the session, and they and the composed statement are wiped when the run ends,
// however it ends (WipeSecrets): the request serves this one run.
AlterUserOutcome RunAlterUser(AlterUserRequest& request, db::DatabaseSession& session,
                              Reporter& reporter);

}  // namespace account
