#include "account/alter_user_request.h"

#include "account/secret_text.h"

namespace account {

void WipeSecrets(AlterUserRequest& request) noexcept {
    WipeText(request.CurrentPassword);
    WipeText(request.DbaPassword);
    WipeText(request.NewValue);
    WipeText(request.RepeatValue);
}

void LockSecrets(const AlterUserRequest& request) noexcept {
    LockPages(request.CurrentPassword);
    LockPages(request.DbaPassword);
    LockPages(request.NewValue);
    LockPages(request.RepeatValue);
}

}  // namespace account
