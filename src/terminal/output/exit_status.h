#pragma once

namespace terminal {

// What keyturn's exit status tells a script.
enum ExitStatus : int {
    // Everything asked for was done: every database changed, or the list written.
    kSuccess = 0,
    // Something asked for was not done, such as a change on one of the databases.
    kFailure = 1,
    // The command line or the input was refused, and no database was contacted.
    kUsageError = 2,
};

}  // namespace terminal
