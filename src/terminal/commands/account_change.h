#pragma once

#include <optional>
#include <string>
#include <vector>

#include "account/alter_user_request.h"
#include "terminal/fleet/parallel_options.h"
#include "terminal/input/secrets.h"
#include "terminal/output/console.h"

namespace terminal {

// One account command as the command line asks for it: the core's request and how keyturn
// runs it on its databases.
struct AccountChange {
    // Every value of the request but the passwords, which stay in Secrets, locked, until a
    // database's run takes its copy. NewValue holds --external's or --global's name.
    account::AlterUserRequest request;
    // Connect aliases in the order given; none means the client's default database.
    std::vector<std::string> aliases;
    // Whether a new value is typed at the prompts: always for one's own password; for
    // an administrator with --password or --hash, else the change is to the account only.
    bool typesNewValue = true;
    bool json = false;
    bool passwordsFromStdin = false;
    // Sign in and show what would be changed, and change nothing.
    bool dryRun = false;
    ParallelOptions parallel;
};

// The request for one database: the command line's, with the typed passwords copied into
// `into`, whose earlier secrets are wiped first. The run wipes the copies when it ends.
void RequestFor(const AccountChange& change, const Secrets& secrets, const std::string& database,
                account::AlterUserRequest& into);

// What the core's checks ask of a command before any database.
enum class CheckedAs { Change, Reading };

// What every command that signs in does before its first database: refuses, with the
// command's help hint, what the core's checks refuse (what no typing could mend before
// the first prompt, the rest once typed), says why a client library cannot be used, and
// asks for the passwords. Gives the exit status to end with, or none to go on.
std::optional<int> PrepareRun(const AccountChange& change, CheckedAs checks, const char* command,
                              Console& console, Secrets& secrets);

}  // namespace terminal
