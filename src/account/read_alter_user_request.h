#pragma once

#include "account/alter_user_form.h"
#include "account/alter_user_request.h"

namespace account {

// Reads one run's values from the form into `request`, the six texts first and in the
// order the checks take them. The passwords are copied into the request's own strings,
// their earlier contents wiped, and the form's texts wiped once copied: a moved short
// string would leave its bytes behind in the string it came from.
void ReadAlterUserRequest(const AlterUserForm& form, AlterUserRequest& request);

}  // namespace account
