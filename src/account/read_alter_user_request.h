#pragma once

#include "account/alter_user_form.h"
#include "account/alter_user_request.h"

namespace account {

// Reads one run's values from the form, the six texts first and in the order the
// checks take them.
AlterUserRequest ReadAlterUserRequest(const AlterUserForm& form);

}  // namespace account
