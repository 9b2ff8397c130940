#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/alter_user_report.h"
#include "terminal/console.h"

namespace terminal {

// What a change did to an account, or in a dry run would do.
struct AccountEffects {
    // A new password or hash value was set.
    bool password = false;
    // "externally" or "globally"; none when the identification stayed.
    std::optional<std::string> identified;
    // Locked or unlocked; none when the lock state was left as it was.
    std::optional<bool> locked;
    bool expired = false;
};

// What the run on one database came to.
struct DatabaseOutcome {
    std::string alias;
    // What the run reported, in order, as keyturn words it.
    std::vector<account::Report> reports;
    // Whether the change was made, whatever came after it.
    bool changed = false;
    // The change was made, or in a dry run the sign-in succeeded and it would be tried.
    bool ok = false;
    bool dryRun = false;
    // The statement run (or in a dry run, to be run), every secret masked; empty for
    // one's own password.
    std::string statement;
    AccountEffects effects;
    // The exchange took longer than --timeout and was ended.
    bool timedOut = false;
    // It ended after the change was sent: it may or may not have been made.
    bool uncertain = false;
};

// Writes each database's outcome as soon as it is known, for people or for scripts.
class OutcomeWriter {
public:
    virtual ~OutcomeWriter() = default;

    // Before a database is contacted, which on a slow listener takes many seconds.
    virtual void Contacting(const std::string& alias) = 0;
    virtual void Write(const DatabaseOutcome& outcome) = 0;
    // After the last database: how many were ok and how many failed.
    virtual void Finish(int ok, int failed) = 0;
};

// One line per report: successes on standard output, the rest on standard error; an
// Oracle error followed by its explanation page. A summary after several databases,
// and a progress line while one is contacted when a person watches standard output.
// A dry run's summary counts the databases ready to change.
std::unique_ptr<OutcomeWriter> MakeLineWriter(Console& console, bool dryRun = false);
// One JSON object per database on standard output and nothing else anywhere.
std::unique_ptr<OutcomeWriter> MakeJsonWriter(Console& console);

}  // namespace terminal
