#pragma once

// Password verifiers in the 11g form: "S:" + hex(SHA-1(password || salt)) +
// hex(salt), upper case.

#include <array>
#include <string>
#include <string_view>

namespace ocisim {

using Salt = std::array<unsigned char, 10>;

std::string make_verifier(std::string_view password, const Salt& salt);
Salt random_salt();

// False for anything that is not a well-formed verifier, so an account whose
// hash was set to some other text can never be signed in to.
bool verifier_matches(std::string_view verifier, std::string_view password);

}  // namespace ocisim
