#include "account/read_alter_user_request.h"

namespace account {
namespace {

// The own-password path only ever changes a regular password, whatever the drop-down
// holds. A drop-down with nothing selected (-1) reads as its first entry, so the two
// values are still compared and the value still goes in as a password.
PasswordType ReadPasswordType(const AlterUserForm& form, bool advanced) {
    if (!advanced) {
        return PasswordType::RegularPassword;
    }
    const int selection = form.GetSelection(IDC_PASSWORD_TYPE);
    if (selection < 0 || selection > static_cast<int>(PasswordType::IdentifiedGlobally)) {
        return PasswordType::RegularPassword;
    }
    return static_cast<PasswordType>(selection);
}

}  // namespace

AlterUserRequest ReadAlterUserRequest(const AlterUserForm& form) {
    AlterUserRequest request;
    request.Username = form.GetText(IDC_USERNAME);
    request.CurrentPassword = form.GetText(IDC_CURRENT_PASSWORD);
    request.DbaAccount = form.GetText(IDC_DBA_ACCOUNT);
    request.DbaPassword = form.GetText(IDC_DBA_PASSWORD);
    request.NewValue = form.GetText(IDC_NEW_PASSWORD);
    request.RepeatValue = form.GetText(IDC_REPEAT_PASSWORD);
    request.Advanced = form.IsAdvanced();
    request.PasswordType = ReadPasswordType(form, request.Advanced);
    request.Unlock = form.IsChecked(IDC_UNLOCK);
    request.Expire = form.IsChecked(IDC_EXPIRE);
    return request;
}

}  // namespace account
