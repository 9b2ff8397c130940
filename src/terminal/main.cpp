#include <unistd.h>

#include <exception>
#include <iostream>

#include "hardening/process_hardening.h"
#include "terminal/exit_status.h"
#include "terminal/keyturn.h"
#include "terminal/usage_error.h"

int main(int argc, char** argv) {
    hardening::HardenProcess();
    terminal::Console console{std::cout, std::cerr, STDIN_FILENO, "/dev/tty",
                              isatty(STDOUT_FILENO) == 1};
    try {
        return terminal::RunKeyturn(argc, argv, console);
    } catch (const std::exception& error) {
        std::cout.flush();
        std::cerr << terminal::kErrorPrefix << error.what() << "\n";
        return terminal::kFailure;
    }
}
