#include "account/compose_alter_user.h"

namespace account {
namespace {

// Letter by letter and independent of the locale: a hash value is hexadecimal, and
// any other byte must reach the database as typed.
std::string UpperCaseAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// A doubled quote is the only way to write a quote inside an SQL string literal, so
// no typed text can end the literal early.
std::string SingleQuoted(const std::string& text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    for (char c : text) {
        quoted += c;
        if (c == '\'') {
            quoted += '\'';
        }
    }
    quoted += '\'';
    return quoted;
}

std::string IdentificationClause(PasswordType type, const std::string& value) {
    switch (type) {
        case PasswordType::RegularPassword:
            return "identified by \"" + value + "\"";
        case PasswordType::HashValue:
            return "identified by values " + SingleQuoted(UpperCaseAscii(value));
        case PasswordType::IdentifiedExternally:
            return value.empty() ? "identified externally"
                                 : "identified externally as " + SingleQuoted(value);
        case PasswordType::IdentifiedGlobally:
            break;
    }
    return "identified globally as " + SingleQuoted(value);
}

}  // namespace

ComposedAlterUser ComposeAlterUser(const AlterUserRequest& request, bool oracle7) {
    const std::string& user = request.Username;
    const std::string& value = request.NewValue;
    const std::string accountClause = request.Unlock ? "account unlock" : "account lock";
    const std::string state = request.Unlock ? "unlocked" : "locked";
    const std::string expiry = request.Expire ? " password expire" : "";
    const bool setsPassword = request.PasswordType == PasswordType::RegularPassword ||
                              request.PasswordType == PasswordType::HashValue;

    if (setsPassword && value.empty()) {
        return {"alter user " + user + " " + accountClause + expiry,
                "User " + user + " was successfully " + state};
    }

    // Oracle 7 knows no account clause, and the external and global identifications
    // leave the account's lock state alone; the space around the empty place stays.
    const std::string third = (oracle7 || !setsPassword) ? "" : accountClause;
    std::string statement = "alter user " + user + " " +
                            IdentificationClause(request.PasswordType, value) + " " + third +
                            expiry;

    std::string message;
    if (request.PasswordType == PasswordType::IdentifiedExternally) {
        message = "Password for user " + user + " made external";
    } else if (request.PasswordType == PasswordType::IdentifiedGlobally) {
        message = "Password for user " + user + " made global";
    } else if (oracle7) {
        message = "Password for user " + user + " successfully changed";
    } else {
        message = "Password for user " + user + " successfully changed, account was " + state;
    }
    return {std::move(statement), std::move(message)};
}

}  // namespace account
