#include "app/shutdown_limit.h"

#include <signal.h>
#include <unistd.h>

namespace app {
namespace {

void EndNow(int) {
    static constexpr char kNote[] = "zel: the desktop connection did not close; ending anyway\n";
    (void)!write(STDERR_FILENO, kNote, sizeof kNote - 1);
    _exit(0);
}

}  // namespace

void EndWithin(std::chrono::seconds limit) noexcept {
    struct sigaction action {};
    action.sa_handler = EndNow;
    sigemptyset(&action.sa_mask);
    (void)sigaction(SIGALRM, &action, nullptr);
    (void)alarm(static_cast<unsigned>(limit.count()));
}

}  // namespace app
