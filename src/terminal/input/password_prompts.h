#pragma once

#include <string>
#include <vector>

#include "account/alter_user_request.h"
#include "terminal/input/secrets.h"

namespace terminal {

// One password keyturn asks for.
struct Prompt {
    // Written to the terminal before the typing, such as "Current password for SCOTT: ".
    std::string text;
    // The password as an error names it, such as "current password".
    std::string name;
    std::string Secrets::*slot;
};

// The passwords the change needs, in the order they are asked for and in which
// --passwords-from-stdin reads them.
// `typesNewValue`: a new value is typed, rather than changing the account alone.
std::vector<Prompt> PromptsFor(const account::AlterUserRequest& request, bool typesNewValue);

}  // namespace terminal
