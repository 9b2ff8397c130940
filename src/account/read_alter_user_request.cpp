#include "account/read_alter_user_request.h"

#include "account/secret_text.h"

namespace account {
namespace {

// The own-password path only ever changes a regular password, whatever the drop-down
// holds.
PasswordType ReadPasswordType(const AlterUserForm& form, bool advanced) {
    if (!advanced) {
        return PasswordType::RegularPassword;
    }
    return PasswordTypeOfSelection(form.GetSelection(IDC_PASSWORD_TYPE));
}

void ReadSecret(const AlterUserForm& form, ControlId control, std::string& into) {
    std::string text = form.GetText(control);
    LockPages(text);
    const ScopedWipe wipe(text);
    WipeText(into);
    AppendSecret(into, text);
}

}  // namespace

void ReadAlterUserRequest(const AlterUserForm& form, AlterUserRequest& request) {
    request.Username = form.GetText(IDC_USERNAME);
    ReadSecret(form, IDC_CURRENT_PASSWORD, request.CurrentPassword);
    request.DbaAccount = form.GetText(IDC_DBA_ACCOUNT);
    ReadSecret(form, IDC_DBA_PASSWORD, request.DbaPassword);
    ReadSecret(form, IDC_NEW_PASSWORD, request.NewValue);
    ReadSecret(form, IDC_REPEAT_PASSWORD, request.RepeatValue);
    request.Advanced = form.IsAdvanced();
    request.PasswordType = ReadPasswordType(form, request.Advanced);
    request.Unlock = form.IsChecked(IDC_UNLOCK);
    request.Expire = form.IsChecked(IDC_EXPIRE);
}

}  // namespace account
