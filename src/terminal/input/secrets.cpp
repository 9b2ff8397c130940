#include "terminal/input/secrets.h"

#include "base/secret_text.h"

namespace terminal {

void Secrets::Wipe() noexcept {
    for (std::string* secret : {&currentPassword, &dbaPassword, &newValue, &repeatValue}) {
        base::WipeText(*secret);
    }
}

}  // namespace terminal
