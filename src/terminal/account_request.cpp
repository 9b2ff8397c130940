#include "terminal/account_request.h"

#include "base/secret_text.h"

namespace terminal {

void BuildRequest(const AccountChange& change, const Secrets& secrets, const std::string& database,
                  account::AlterUserRequest& into) {
    account::WipeSecrets(into);
    into.Database = database;
    into.Username = change.username;
    base::AssignSecret(into.CurrentPassword, secrets.currentPassword);
    into.DbaAccount = change.dbaAccount;
    base::AssignSecret(into.DbaPassword, secrets.dbaPassword);
    // The dialog's one field holds a certificate or directory name as well.
    base::AssignSecret(into.NewValue, account::SetsPassword(change.passwordType)
                                             ? secrets.newValue
                                             : change.identityName);
    base::AssignSecret(into.RepeatValue, secrets.repeatValue);
    into.Advanced = change.advanced;
    into.PasswordType = change.passwordType;
    into.Lock = change.lock;
    into.Expire = change.expire;
}

}  // namespace terminal
