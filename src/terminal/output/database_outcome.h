#pragma once

#include <optional>
#include <string>
#include <vector>

#include "account/account_status.h"
#include "account/alter_user_report.h"
#include "account/compose_alter_user.h"

namespace terminal {

// What one database came to, for every command that works on many: the change's or the
// reading's result as the database's child process sends it whole, or what the parent
// knows of a database whose child never finished.
struct DatabaseOutcome {
    std::string alias;
    // Everything asked for was done (or in a dry run, would be tried).
    bool ok = false;
    // The change was made, whatever came after it; in part, too, when `ok` is false.
    bool changed = false;
    bool dryRun = false;
    // What is said of it, in order, as keyturn words it: successes on the output, the rest
    // on the errors.
    std::vector<account::Report> reports;
    // The statement run (or to be run), every secret masked; empty for one's own password.
    std::string statement;
    account::AlterUserEffects effects;
    // The account as the dictionary keeps it, for a reading; none when it was not read.
    std::optional<account::AccountStatus> status;
    bool exists = false;
    // How the run ended for this database.
    bool started = true;
    bool timedOut = false;
    bool interrupted = false;
    // It ended after the change was sent: it may or may not have been made.
    bool uncertain = false;

    bool operator==(const DatabaseOutcome&) const = default;
};

}  // namespace terminal
