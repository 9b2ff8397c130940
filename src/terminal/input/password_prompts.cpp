#include "terminal/input/password_prompts.h"

#include "terminal/output/visible_text.h"

namespace terminal {

std::vector<Prompt> PromptsFor(const account::AlterUserRequest& request, bool typesNewValue) {
    // The names are shown on the terminal as typed on the command line.
    const std::string user = VisibleText(request.Username);
    std::vector<Prompt> prompts;
    if (!request.Advanced) {
        prompts.push_back(
            {"Current password for " + user + ": ", "current password", &Secrets::currentPassword});
    } else if (!request.DbaAccount.empty()) {
        // Without an administrator account the sign-in uses external credentials.
        prompts.push_back({"Administrator password for " + VisibleText(request.DbaAccount) + ": ",
                           "administrator password", &Secrets::dbaPassword});
    }
    if (typesNewValue) {
        const std::string value =
            request.PasswordType == account::PasswordType::HashValue ? "hash value" : "password";
        prompts.push_back(
            {"New " + value + " for " + user + ": ", "new " + value, &Secrets::newValue});
        prompts.push_back(
            {"Repeat the new " + value + ": ", "repeated new " + value, &Secrets::repeatValue});
    }
    return prompts;
}

}  // namespace terminal
