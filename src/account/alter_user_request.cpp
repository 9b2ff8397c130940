#include "account/alter_user_request.h"

#include "base/secret_text.h"

namespace account {

void WipeSecrets(AlterUserRequest& request) noexcept {
    base::WipeText(request.CurrentPassword);
    base::WipeText(request.DbaPassword);
    base::WipeText(request.NewValue);
    base::WipeText(request.RepeatValue);
}

void LockSecrets(const AlterUserRequest& request) noexcept {
    base::LockPages(request.CurrentPassword);
    base::LockPages(request.DbaPassword);
    base::LockPages(request.NewValue);
    base::LockPages(request.RepeatValue);
}

}  // namespace account
