#pragma once

#include <optional>
#include <string>
#include <vector>

#include "account/alter_user_report.h"

namespace terminal {

// What a database's child process tells the parent, one JSON object a line, as it
// happens: so that a child ended by the timeout has still said how far it came.
std::string ReportMessage(const account::Report& report);
// Sent just before the change goes to the database: from then on, a child that does not
// finish may or may not have made it.
std::string SendingMessage();
// The run's end: the statement it composed (masked) and what the release probe found.
std::string FinishedMessage(const std::string& maskedStatement, std::optional<bool> oracle7);

// The messages read back in the parent.
struct JobMessages {
    std::vector<account::Report> reports;
    bool changeSent = false;
    bool finished = false;
    std::string maskedStatement;
    std::optional<bool> oracle7;
};

// Reads whole lines only: a line cut off by the child's end is left out.
JobMessages ReadJobMessages(const std::string& sent);

}  // namespace terminal
