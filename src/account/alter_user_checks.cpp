#include "account/alter_user_checks.h"

#include "account/oracle_name.h"

namespace account {

std::optional<Refusal> FirstRefusal(const AlterUserRequest& r) {
    if (r.Username.empty()) {
        return Refusal{"A username is required", IDC_USERNAME};
    }
    // In simple mode the name reaches the client library as data; in advanced mode it
    // becomes part of the statement and must be a name the database can parse.
    if (r.Advanced && !IsValidOracleName(r.Username)) {
        return Refusal{"The username is not a valid Oracle user name", IDC_USERNAME};
    }
    if (!r.Advanced) {
        if (r.CurrentPassword.empty()) {
            return Refusal{"Please specify the current and new passwords", IDC_CURRENT_PASSWORD};
        }
        if (r.NewValue.empty() && r.RepeatValue.empty()) {
            return Refusal{"Please specify a new password", IDC_NEW_PASSWORD};
        }
    } else if (r.DbaAccount.empty() != r.DbaPassword.empty()) {
        // Both empty is fine: the administrator then signs in with external credentials.
        return Refusal{"Both a Dba account and password are needed",
                       r.DbaAccount.empty() ? IDC_DBA_ACCOUNT : IDC_DBA_PASSWORD};
    }
    if (SetsPassword(r.PasswordType) && r.NewValue != r.RepeatValue) {
        return Refusal{"The new passwords do not match", IDC_REPEAT_PASSWORD};
    }
    // The password goes between double quotes, which Oracle gives no way to escape;
    // Oracle does not allow a double quote in a password anyway.
    if (r.Advanced && r.PasswordType == PasswordType::RegularPassword &&
        r.NewValue.find('"') != std::string::npos) {
        return Refusal{"A password cannot contain a double quotation mark", IDC_NEW_PASSWORD};
    }
    if (r.PasswordType == PasswordType::IdentifiedGlobally && r.NewValue.empty()) {
        return Refusal{"Please provide a Directory Context", IDC_NEW_PASSWORD};
    }
    return std::nullopt;
}

}  // namespace account
