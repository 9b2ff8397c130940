#include "error_texts.h"

#include <cstdio>
#include <utility>

namespace ocisim {

namespace {

constexpr std::pair<std::int32_t, std::string_view> kTexts[] = {
    {900, "invalid SQL statement"},
    {911, "invalid character"},
    {922, "missing or invalid option"},
    {923, "FROM keyword not found where expected"},
    {924, "missing BY keyword"},
    {904, "invalid identifier"},
    {932, "inconsistent datatypes"},
    {940, "invalid ALTER command"},
    {942, "table or view does not exist"},
    {988, "missing or invalid password(s)"},
    {604, "error occurred at recursive SQL level 1"},
    {1002, "fetch out of sequence"},
    {1005, "null password given; logon denied"},
    {1007, "variable not in select list"},
    {1008, "not all variables bound"},
    {1012, "not logged on"},
    {1017, "invalid username/password; logon denied"},
    {1031, "insufficient privileges"},
    {1036, "illegal variable name/number"},
    {1405, "fetched column value is NULL"},
    {1455, "converting column overflows integer datatype"},
    {1476, "divisor is equal to zero"},
    {1722, "invalid number"},
    {1740, "missing double quote in identifier"},
    {1741, "illegal zero-length identifier"},
    {1756, "quoted string not properly terminated"},
    {1935, "missing user or role name"},
    {2376, "invalid or redundant resource"},
    {3114, "not connected to ORACLE"},
    {12154, "TNS:could not resolve the connect identifier specified"},
    {24309, "already connected to a server"},
    {24313, "user already authenticated"},
    {24315, "illegal attribute type"},
    {24327, "need explicit attach before authenticating a user"},
    {24333, "zero iteration count"},
    {24337, "statement handle not prepared"},
    {24345, "A Truncation or null fetch error occurred"},
    {24374, "define not done before fetch or execute and fetch"},
    {28000, "the account is locked"},
    {28001, "the password has expired"},
    {28002, "the password will expire within 7 days"},
    {28225,
     "The EXPIRE PASSWORD ROLLOVER PERIOD clause is specified with a disallowed IDENTIFIED "
     "clause or a NO AUTHENTICATION clause"},
    {28226, "EXPIRE PASSWORD ROLLOVER PERIOD clause already specified"},
    {29275, "partial multibyte character"},
};

std::string prefix(std::int32_t code) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "ORA-%05d", static_cast<int>(code));
    return buffer;
}

}  // namespace

OraError ora(std::int32_t code) {
    for (const auto& [known, text] : kTexts) {
        if (known == code) {
            return {code, prefix(code) + ": " + std::string(text)};
        }
    }
    return {code, prefix(code)};
}

OraError user_does_not_exist(std::string_view stored_name) {
    return {1918, prefix(1918) + ": user '" + std::string(stored_name) + "' does not exist"};
}

OraError profile_does_not_exist(std::string_view stored_name) {
    return {2380, prefix(2380) + ": profile " + std::string(stored_name) + " does not exist"};
}

OraError invalid_profile_limit(std::string_view limit) {
    return {2377, prefix(2377) + ": invalid profile limit " + std::string(limit)};
}

OraError not_saved(std::string_view file, std::string_view reason) {
    return {604, ora(604).text + "\n" + prefix(1114) + ": IO error writing block to file " +
                     std::string(file) +
                     " (block # 1)\nAdditional information: " + std::string(reason)};
}

std::string client_text(const OraError& error, bool help_line) {
    std::string text = error.text + "\n";
    if (help_line && error.code > 0) {
        char page[64];
        std::snprintf(page, sizeof page, "Help: https://docs.oracle.com/error-help/db/ora-%05d/\n",
                      static_cast<int>(error.code));
        text += page;
    }
    return text;
}

}  // namespace ocisim
