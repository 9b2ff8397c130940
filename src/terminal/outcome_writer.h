#pragma once

#include <memory>
#include <string>
#include <vector>

#include "account/alter_user_report.h"
#include "terminal/console.h"

namespace terminal {

// What the run on one database came to.
struct DatabaseOutcome {
    std::string alias;
    // What the run reported, in order.
    std::vector<account::Report> reports;
    // Whether the change was made, whatever came after it.
    bool changed = false;
};

// Writes each database's outcome as soon as it is known, for people or for scripts.
class OutcomeWriter {
public:
    virtual ~OutcomeWriter() = default;

    // Before a database is contacted, which on a slow listener takes many seconds.
    virtual void Contacting(const std::string& alias) = 0;
    virtual void Write(const DatabaseOutcome& outcome) = 0;
    // After the last database.
    virtual void Finish(int changed, int failed) = 0;
};

// One line per report: successes on standard output, the rest on standard error; an
// Oracle error followed by its explanation page. A summary after several databases,
// and a progress line while one is contacted when a person watches standard output.
std::unique_ptr<OutcomeWriter> MakeLineWriter(Console& console);
// One JSON object per database on standard output and nothing else anywhere.
std::unique_ptr<OutcomeWriter> MakeJsonWriter(Console& console);

}  // namespace terminal
