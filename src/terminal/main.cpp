#include <signal.h>
#include <unistd.h>

#include <exception>
#include <iostream>

#include "hardening/process_hardening.h"
#include "terminal/keyturn.h"
#include "terminal/output/exit_status.h"
#include "terminal/output/usage_error.h"
#include "terminal/output/visible_text.h"

int main(int argc, char** argv) {
    hardening::HardenProcess();
    // An output pipe closed early is a failed write, told by the exit status and on
    // standard error, rather than an end by a signal that leaves unsaid what was changed.
    (void)signal(SIGPIPE, SIG_IGN);
    terminal::Console console{std::cout, std::cerr, STDIN_FILENO, "/dev/tty",
                              isatty(STDERR_FILENO) == 1};
    try {
        return terminal::RunKeyturn(argc, argv, console);
    } catch (const std::exception& error) {
        std::cout.flush();
        std::cerr << terminal::kErrorPrefix << terminal::VisibleText(error.what()) << "\n";
        return terminal::kFailure;
    }
}
