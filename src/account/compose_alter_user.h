#pragma once

#include <string>

#include "account/alter_user_request.h"

namespace account {

// The statement an administrator run sends, and the message that reports its success.
struct ComposedAlterUser {
    std::string statement;
    std::string message;
};

// Composes the "alter user" statement for the request. The caller has already refused
// what cannot be made safe: a user name that is not a valid Oracle name, and a regular
// password holding a double quote. Texts that go between single quotes are escaped here.
ComposedAlterUser ComposeAlterUser(const AlterUserRequest& request, bool oracle7);

}  // namespace account
