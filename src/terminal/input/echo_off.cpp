#include "terminal/input/echo_off.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <iterator>

namespace terminal {
namespace {

// What the signal handlers restore and set again; set only while an EchoOff is active.
volatile sig_atomic_t gTerminal = -1;
termios gSaved{};
termios gQuiet{};
const char* gPrompt = nullptr;
std::size_t gPromptSize = 0;

void RestoreTerminal(int terminal) {
    (void)tcsetattr(terminal, TCSANOW, &gSaved);
    // The prompt's line was never ended, as the typing was not echoed.
    (void)!write(terminal, "\n", 1);
}

extern "C" void RestoreAndResend(int signal) {
    const int terminal = gTerminal;
    if (terminal >= 0) {
        RestoreTerminal(terminal);
    }
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    (void)sigaction(signal, &byDefault, nullptr);
    // Blocked until this handler returns, and then ends the process the default way,
    // so that the shell sees the signal that ended it.
    (void)raise(signal);
}

// Ctrl+Z: stops the way the shell expects, with the terminal as the shell left it, and
// takes the prompt up again once continued (by `fg`, or after `bg` once the terminal is
// given back: setting it from the background stops the process again until then).
extern "C" void RestoreAndStop(int signal) {
    const int savedErrno = errno;
    const int terminal = gTerminal;
    if (terminal >= 0) {
        RestoreTerminal(terminal);
    }
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    struct sigaction ours {};
    (void)sigaction(signal, &byDefault, &ours);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    // Pending while this handler blocks it; the process stops as it is let through.
    (void)raise(signal);
    (void)sigprocmask(SIG_UNBLOCK, &only, nullptr);
    (void)sigprocmask(SIG_BLOCK, &only, nullptr);
    (void)sigaction(signal, &ours, nullptr);
    if (terminal >= 0) {
        // The flush drops what was typed before the stop, so the typing starts over.
        (void)tcsetattr(terminal, TCSAFLUSH, &gQuiet);
        if (gPromptSize != 0) {
            (void)!write(terminal, gPrompt, gPromptSize);
        }
    }
    errno = savedErrno;
}

}  // namespace

EchoOff::EchoOff(int terminal, std::string_view prompt) {
    termios quiet{};
    if (tcgetattr(terminal, &quiet) != 0) {
        return;
    }
    gSaved = quiet;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    gQuiet = quiet;
    gPrompt = prompt.data();
    gPromptSize = prompt.size();
    gTerminal = terminal;
    active_ = true;

    struct sigaction restore {};
    sigemptyset(&restore.sa_mask);
    for (const int signal : kHandledSignals) {
        sigaddset(&restore.sa_mask, signal);
    }
    for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
        const int signal = kHandledSignals[i];
        (void)sigaction(signal, nullptr, &previous_[i]);
        // A signal the process was started to ignore, as nohup does, stays ignored.
        if (previous_[i].sa_handler == SIG_IGN) {
            continue;
        }
        // The read that a stop interrupted goes on after the new prompt.
        restore.sa_handler = signal == SIGTSTP ? RestoreAndStop : RestoreAndResend;
        restore.sa_flags = signal == SIGTSTP ? SA_RESTART : 0;
        (void)sigaction(signal, &restore, nullptr);
    }

    // Drops anything typed ahead while the password would still have been echoed.
    (void)tcsetattr(terminal, TCSAFLUSH, &gQuiet);
}

EchoOff::~EchoOff() {
    if (!active_) {
        return;
    }
    const int terminal = gTerminal;
    (void)tcsetattr(terminal, TCSANOW, &gSaved);
    gTerminal = -1;
    for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
        (void)sigaction(kHandledSignals[i], &previous_[i], nullptr);
    }
}

}  // namespace terminal
