#pragma once

#include <string>
#include <vector>

#include "account/alter_user_request.h"
#include "terminal/parallel_options.h"

namespace terminal {

// One account change as the command line asks for it: the dialog's fields that are
// not passwords, and how keyturn runs it.
struct AccountChange {
    // Connect aliases in the order given; none means the client's default database.
    std::vector<std::string> aliases;
    std::string username;
    bool advanced = false;
    std::string dbaAccount;
    account::PasswordType passwordType = account::PasswordType::RegularPassword;
    // Whether a new value is typed at the prompts: always for one's own password; for
    // an administrator with --password or --hash, else the change is to the account only.
    bool typesNewValue = true;
    // The certificate name of --external or the directory name of --global.
    std::string identityName;
    account::LockChoice lock = account::LockChoice::Unlock;
    bool expire = false;
    bool json = false;
    bool passwordsFromStdin = false;
    // Sign in and show what would be changed, and change nothing.
    bool dryRun = false;
    ParallelOptions parallel;
};

}  // namespace terminal
