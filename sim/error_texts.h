#pragma once

// Oracle errors as the server words them.

#include <cstdint>
#include <string>
#include <string_view>

namespace ocisim {

struct OraError {
    std::int32_t code = 0;
    std::string text;
};

// The standard message of `code`; codes the stand-in never raises get a
// bare "ORA-nnnnn" so a typo shows up in a test rather than as a wrong text.
OraError ora(std::int32_t code);

// ORA-01918 names the user as the dictionary stores it.
OraError user_does_not_exist(std::string_view stored_name);

// ORA-02380 names the profile as the dictionary would store it.
OraError profile_does_not_exist(std::string_view stored_name);

// ORA-02377 names the limit.
OraError invalid_profile_limit(std::string_view limit);

// A change the database could not write: what a server says when a data
// file refuses a write, with the reason below it.
OraError not_saved(std::string_view file, std::string_view reason);

// The text as OCIErrorGet gives it: each line ends in a line feed, and a
// client that adds help lines puts the error's help page on a line of its own.
std::string client_text(const OraError& error, bool help_line);

}  // namespace ocisim
