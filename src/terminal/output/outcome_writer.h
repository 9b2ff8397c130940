#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "terminal/output/console.h"
#include "terminal/output/database_outcome.h"

namespace terminal {

// What the databases of a run came to, for the summary.
struct Tally {
    int ok = 0;
    int failed = 0;
    // Of the failed: those the run never came to.
    int notStarted = 0;
};

// How a command's outcomes are written: a change (or its dry run) or a reading.
enum class OutcomeKind { Change, DryRun, Reading };

// Writes each database's outcome as soon as it is known, for people or for scripts.
class OutcomeWriter {
public:
    virtual ~OutcomeWriter() = default;

    // Before a database is contacted, which on a slow listener takes many seconds.
    virtual void Contacting(const std::string& alias) = 0;
    // How far a run of several databases at once has come.
    virtual void Progress(std::size_t done, std::size_t running, std::size_t total) = 0;
    virtual void Write(const DatabaseOutcome& outcome) = 0;
    // After the last database.
    virtual void Finish(const Tally& tally) = 0;
};

// Lines: one per report, successes on standard output, the rest on standard error, an
// Oracle error followed by its explanation page; a summary after several databases; and
// to a person watching standard error, one progress line redrawn in place, erased before
// each line. Or with `json`, one JSON object per database on standard output and nothing
// else anywhere.
std::unique_ptr<OutcomeWriter> MakeOutcomeWriter(Console& console, bool json, OutcomeKind kind);

}  // namespace terminal
