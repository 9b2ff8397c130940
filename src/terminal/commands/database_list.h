#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terminal/output/usage_error.h"

namespace CLI {
class App;
}

namespace terminal {

// Declares -d,--database on a command: each -d a list as given, for ReadDatabaseList to
// split (CLI11's own splitting lets `-d ,` take the next word as well).
void DefineDatabaseOption(CLI::App& command, std::vector<std::string>& lists);

// The databases that the -d options name: each option a list split at commas, blanks
// around a name dropped (as in -d "SALES, HR"), empty items skipped, each name once in
// the order given. No -d at all gives an empty list, which means the client's default
// database; -d options that name nothing (-d '', -d ,) are refused, so that a list
// which came out empty never reaches a database nobody named.
std::optional<UsageError> ReadDatabaseList(const std::vector<std::string>& options,
                                           std::vector<std::string>& aliases);

}  // namespace terminal
