#include "terminal/commands/account_change.h"

#include "account/alter_user_checks.h"
#include "base/secret_text.h"
#include "terminal/fleet/client_check.h"
#include "terminal/input/password_prompts.h"
#include "terminal/input/secret_input.h"
#include "terminal/output/exit_status.h"
#include "terminal/output/usage_error.h"

namespace terminal {

void RequestFor(const AccountChange& change, const Secrets& secrets, const std::string& database,
                account::AlterUserRequest& into) {
    const account::AlterUserRequest& given = change.request;
    account::WipeSecrets(into);
    // The command line's request holds no password, and what it replaces is wiped.
    into = given;
    into.Database = database;
    base::AssignSecret(into.CurrentPassword, secrets.currentPassword);
    base::AssignSecret(into.DbaPassword, secrets.dbaPassword);
    // The dialog's one field holds a certificate or directory name as well.
    if (account::SetsPassword(given.PasswordType)) {
        base::AssignSecret(into.NewValue, secrets.newValue);
    }
    base::AssignSecret(into.RepeatValue, secrets.repeatValue);
}

std::optional<int> PrepareRun(const AccountChange& change, CheckedAs checks, const char* command,
                              Console& console, Secrets& secrets) {
    account::AlterUserRequest request;
    const auto refused = [&](bool typed) {
        RequestFor(change, secrets, std::string(), request);
        const std::optional<account::Refusal> refusal =
            checks == CheckedAs::Reading ? account::FirstReadingRefusal(request, typed)
            : typed                      ? account::FirstRefusal(request)
                    : account::FirstRefusalBeforePasswords(request, change.typesNewValue);
        account::WipeSecrets(request);
        if (refusal) {
            WriteUsageError(console.err, refusal->text, command);
        }
        return refusal.has_value();
    };
    if (refused(false)) {
        return kUsageError;
    }
    if (const std::optional<std::string> failure = UnusableClient()) {
        console.err << kErrorPrefix << *failure << "\n";
        return kFailure;
    }
    if (const std::optional<std::string> unread =
            ReadSecrets(PromptsFor(change.request, change.typesNewValue), change.passwordsFromStdin,
                        console, secrets)) {
        WriteUsageError(console.err, *unread, command);
        return kUsageError;
    }
    if (refused(true)) {
        return kUsageError;
    }
    return std::nullopt;
}

}  // namespace terminal
