#include "terminal/input/secrets.h"

#include "base/secret_text.h"

namespace terminal {

void Secrets::Lock() const noexcept {
    for (const std::string* secret : {&currentPassword, &dbaPassword, &newValue, &repeatValue}) {
        base::LockPages(*secret);
    }
}

void Secrets::Wipe() noexcept {
    for (std::string* secret : {&currentPassword, &dbaPassword, &newValue, &repeatValue}) {
        base::WipeText(*secret);
    }
}

}  // namespace terminal
