#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "account/account_status.h"
#include "terminal/console.h"

namespace terminal {

// What reading the account's status on one database came to.
struct StatusOutcome {
    std::string alias;
    // The dictionary name of the account asked for.
    std::string username;
    // None when it could not be read, or the account does not exist.
    std::optional<account::AccountStatus> status;
    // Why there is no status: the Oracle error number (0 for none) and text.
    std::int32_t code = 0;
    std::string message;
    bool exists = false;
    // The database did not answer within the time allowed.
    bool timedOut = false;

    bool Ok() const { return status.has_value(); }
};

// Writes each database's status as soon as it is known, as the account commands write
// their outcomes: lines for people, or one JSON object a line for scripts.
class StatusWriter {
public:
    virtual ~StatusWriter() = default;
    virtual void Contacting(const std::string& alias) = 0;
    virtual void Write(const StatusOutcome& outcome) = 0;
    virtual void Finish(int shown, int failed) = 0;
};

// The outcome as --json writes it, and read back from such an object (as a database's
// child process sends it); none when the object is not one.
nlohmann::ordered_json StatusObject(const StatusOutcome& outcome);
std::optional<StatusOutcome> StatusFromObject(const nlohmann::json& object,
                                              const std::string& username);

std::unique_ptr<StatusWriter> MakeStatusLineWriter(Console& console);
std::unique_ptr<StatusWriter> MakeStatusJsonWriter(Console& console);

}  // namespace terminal
