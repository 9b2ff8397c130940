#pragma once

namespace CLI {
class App;
}

namespace terminal {

struct Console;

// One subcommand of keyturn, such as `passwd`: it declares its arguments on the
// parser's subcommand, which fills the subcommand's own members, and runs once it is
// the subcommand given.
class Subcommand {
public:
    virtual ~Subcommand() = default;

    virtual const char* Name() const = 0;
    // One line for the list of subcommands in --help.
    virtual const char* Summary() const = 0;
    virtual void Define(CLI::App& command) = 0;
    // Gives the exit status, an ExitStatus.
    virtual int Run(Console& console) = 0;
};

}  // namespace terminal
