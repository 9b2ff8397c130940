#pragma once

#include <string>
#include <utility>
#include <vector>

namespace account::testing {

// One ordered record of what a run did to the form and to the session, so that tests
// see the interleaving: a box before EndSession, the error dialog before the detach.
// Passwords never enter it: every registered secret is written as its label.
class RunLog {
public:
    void AddSecret(std::string secret, std::string label) {
        if (!secret.empty()) {
            secrets_.emplace_back(std::move(secret), "<" + std::move(label) + ">");
        }
    }

    void Add(std::string entry) {
        for (const auto& [secret, label] : secrets_) {
            for (auto at = entry.find(secret); at != std::string::npos;
                 at = entry.find(secret, at + label.size())) {
                entry.replace(at, secret.size(), label);
            }
        }
        entries_.push_back(std::move(entry));
    }

    const std::vector<std::string>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<std::pair<std::string, std::string>> secrets_;
    std::vector<std::string> entries_;
};

}  // namespace account::testing
