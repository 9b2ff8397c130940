#include "terminal/password_prompts.h"

#include "terminal/visible_text.h"

namespace terminal {

std::vector<Prompt> PromptsFor(const AccountChange& change) {
    // The names are shown on the terminal as typed on the command line.
    const std::string user = VisibleText(change.username);
    std::vector<Prompt> prompts;
    if (!change.advanced) {
        prompts.push_back(
            {"Current password for " + user + ": ", "current password", &Secrets::currentPassword});
    } else if (!change.dbaAccount.empty()) {
        // Without an administrator account the sign-in uses external credentials.
        prompts.push_back({"Administrator password for " + VisibleText(change.dbaAccount) + ": ",
                           "administrator password", &Secrets::dbaPassword});
    }
    if (change.typesNewValue) {
        const std::string value =
            change.passwordType == account::PasswordType::HashValue ? "hash value" : "password";
        prompts.push_back(
            {"New " + value + " for " + user + ": ", "new " + value, &Secrets::newValue});
        prompts.push_back(
            {"Repeat the new " + value + ": ", "repeated new " + value, &Secrets::repeatValue});
    }
    return prompts;
}

}  // namespace terminal
