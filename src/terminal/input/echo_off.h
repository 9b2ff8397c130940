#pragma once

#include <signal.h>

#include <string_view>

namespace terminal {

// Turns a terminal's echo off while a password is typed, and back on however the typing
// ends: normally, by an exception, or by a signal that ends the process (Ctrl+C, Ctrl+\,
// a hangup, a kill, an alarm, a user signal), which once the terminal is restored goes on
// to end the process as it would have. Ctrl+Z gives the terminal back as it was before
// the process stops; once continued, echo is off again, the line typed so far is dropped
// and the prompt shown anew. Only one is active at a time.
class EchoOff {
public:
    // Does nothing when `terminal` is not a terminal. `prompt` must outlive the object.
    explicit EchoOff(int terminal, std::string_view prompt = {});
    ~EchoOff();
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    static constexpr int kHandledSignals[] = {SIGINT,  SIGQUIT, SIGTERM,   SIGHUP,
                                              SIGALRM, SIGUSR1, SIGUSR2,   SIGPIPE,
                                              SIGPROF, SIGXCPU, SIGVTALRM, SIGTSTP};

    bool active_ = false;
    struct sigaction previous_[sizeof kHandledSignals / sizeof kHandledSignals[0]] = {};
};

}  // namespace terminal
