#pragma once

#include <string>

#include "account/alter_user_request.h"
#include "terminal/account_change.h"
#include "terminal/secrets.h"

namespace terminal {

// The run's request for the change on one database: the command line's values and the
// typed passwords, copied into `into`, whose earlier texts are wiped first. The run
// wipes the copies again when it ends, so each database gets a request of its own.
void BuildRequest(const AccountChange& change, const Secrets& secrets, const std::string& database,
                  account::AlterUserRequest& into);

}  // namespace terminal
