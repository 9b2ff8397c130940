#pragma once

#include "account/alter_user_form.h"
#include "db/database_session.h"

namespace account {

// One press of "Alter User": attaches to the database the form names, runs
// AlterUser, and detaches after every outcome. Database errors go to the
// form's error dialog; nothing escapes.
void RunAlterUser(AlterUserForm& form, db::DatabaseSession& session);

// Reads and checks the form, then changes the user's own password or, in
// advanced mode, signs in as administrator and runs one composed statement.
// Reports everything through the form. Throws db::DatabaseError for the
// failures that RunAlterUser shows unchanged.
void AlterUser(AlterUserForm& form, db::DatabaseSession& session);

}  // namespace account
