#include "terminal/secrets.h"

#include "base/secret_text.h"

namespace terminal {

Secrets::~Secrets() {
    base::WipeText(currentPassword);
    base::WipeText(dbaPassword);
    base::WipeText(newValue);
    base::WipeText(repeatValue);
}

}  // namespace terminal
