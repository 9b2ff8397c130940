#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "terminal/output/usage_error.h"

namespace terminal {

// Reads the options of `command` in `args` (the words after the command's name) as
// people mean them, before CLI11 reads the rest:
// - an option the command does not know is named as such, before anything else is
//   said about the command line;
// - an option that needs a value takes the next word only when it does not begin
//   with '-': in `-d --json` or `--dba --lock` the second word is an option the user
//   meant, so that is refused; such a value is written `--database=-x`;
// - an option whose value may be left out takes one only as `--external=CERT`, never
//   the next word, as the manual page writes it.
// Gives the refusal, or nothing when `args` (rewritten for the second rule) may be parsed.
std::optional<UsageError> ReadOptions(const CLI::App& command, std::vector<std::string>& args);

}  // namespace terminal
