#pragma once

namespace CLI {
class App;
}

namespace terminal {

// How a command that works on many databases runs them: up to `jobs` at the same time,
// as ansible's forks, each in a process of its own that is ended when its whole exchange,
// from attach to sign-out, has taken longer than `timeoutSeconds`.
struct ParallelOptions {
    int jobs = 5;
    int timeoutSeconds = 60;
};

// Declares --jobs and --timeout on a command, which fill `options`.
void DefineParallelOptions(CLI::App& command, ParallelOptions& options);

}  // namespace terminal
