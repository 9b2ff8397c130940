#include "terminal/parallel_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <string>

#include "base/ascii.h"

namespace terminal {
namespace {

// CLI11 reads a number as C does, so 0x10 would be 16 jobs and 010 eight: a count is
// written in decimal, leading zeros and all.
CLI::Validator Decimal() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text.empty() || !std::all_of(text.begin(), text.end(), base::IsAsciiDigit)) {
                return "Value " + text + " is not a decimal number";
            }
            text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
            return {};
        },
        "");
}

}  // namespace

void DefineParallelOptions(CLI::App& command, ParallelOptions& options) {
    command
        .add_option("--jobs", options.jobs, "How many databases to work on at the same time (5)")
        ->transform(Decimal())
        ->check(CLI::Range(1, 1024).description(""))
        ->type_name("N");
    command
        .add_option("--timeout", options.timeoutSeconds,
                    "Give up on a database whose exchange takes longer than this (60)")
        ->transform(Decimal())
        ->check(CLI::Range(1, 86400).description(""))
        ->type_name("SECONDS");
}

}  // namespace terminal
