#pragma once

#include <string>

namespace terminal {

// The passwords of one keyturn run as they were typed: the only copies kept beyond a
// single database's run, and wiped when the run is over.
struct Secrets {
    std::string currentPassword;
    std::string dbaPassword;
    // The new password or the hash value.
    std::string newValue;
    std::string repeatValue;

    Secrets() = default;
    Secrets(const Secrets&) = delete;
    Secrets& operator=(const Secrets&) = delete;
    ~Secrets() { Wipe(); }

    void Wipe() noexcept;
};

}  // namespace terminal
