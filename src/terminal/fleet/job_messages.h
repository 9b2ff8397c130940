#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/alter_user_report.h"
#include "terminal/output/database_outcome.h"

namespace terminal {

// The messages between a database's child process and the parent: one JSON object a
// line, each as it happens, so that a child that is ended has still said how far it came.
// What the parent reads it validates: a child runs a client library the parent does not
// trust, and whatever it sends can fail only that one database.

// The child's end of its channel, a file descriptor.
class ParentChannel {
public:
    explicit ParentChannel(int channel) : channel_(channel) {}

    // Each report as the run delivers it.
    void Report(const account::Report& report);
    // Just before the change goes to the database: from then on, a child that does not
    // finish may or may not have made it.
    void Sending();
    // The database's whole outcome; the last message.
    void Finished(const DatabaseOutcome& outcome);

private:
    void Send(const std::string& line);

    int channel_;
};

// What a child has said so far.
struct JobMessages {
    std::vector<account::Report> reports;
    bool changeSent = false;
    // The whole outcome, once it came; its alias is the parent's own.
    std::optional<DatabaseOutcome> outcome;
};

// Reads what a child sends, as it comes, in pieces of any size.
class JobMessageReader {
public:
    // The longest message taken, far beyond any real one.
    static constexpr std::size_t kMaxMessage = std::size_t{64} * 1024;
    // How many messages one child may send, and how much in all: a run sends a handful,
    // and a thousand children at once must not take the parent's memory.
    static constexpr std::size_t kMaxMessages = 64;
    static constexpr std::size_t kMaxTotal = 4 * kMaxMessage;

    // Takes the next bytes; false once what was sent is not the protocol (a malformed,
    // unknown or oversized message, or anything after the outcome), and from then on.
    bool Take(std::string_view bytes);
    // Why the messages were refused; empty while they are not.
    const std::string& Fault() const { return fault_; }
    const JobMessages& Messages() const { return messages_; }

private:
    bool Refuse(std::string fault);
    bool Line(std::string_view line);

    std::string pending_;
    std::size_t count_ = 0;
    std::size_t total_ = 0;
    std::string fault_;
    JobMessages messages_;
};

}  // namespace terminal
