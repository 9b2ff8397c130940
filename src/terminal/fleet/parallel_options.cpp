#include "terminal/fleet/parallel_options.h"

#include <CLI/CLI.hpp>

namespace terminal {

void DefineParallelOptions(CLI::App& command, ParallelOptions& options) {
    command
        .add_option("--jobs", options.jobs, "How many databases to work on at the same time (5)")
        ->check(CLI::Range(1, 1024).description(""))
        ->type_name("N");
    command
        .add_option("--timeout", options.timeoutSeconds,
                    "Give up on a database whose exchange takes longer than this (60)")
        ->check(CLI::Range(1, 86400).description(""))
        ->type_name("SECONDS");
}

}  // namespace terminal
