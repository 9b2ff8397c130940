#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terminal/input/password_prompts.h"
#include "terminal/input/secrets.h"
#include "terminal/output/console.h"

namespace terminal {

// Reads each prompt's password into its place in `secrets`: typed at the terminal, with
// the prompt shown and nothing echoed, or with `fromStdin` one a line from standard
// input. Gives why not, when the input ends before the last one or cannot be read.
std::optional<std::string> ReadSecrets(const std::vector<Prompt>& prompts, bool fromStdin,
                                       Console& console, Secrets& secrets);

}  // namespace terminal
