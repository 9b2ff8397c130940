#include "verifier.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace ocisim {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void append_hex(std::string& out, const unsigned char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0x0F];
    }
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::array<unsigned char, 20> sha1(std::string_view password, const Salt& salt) {
    // Reserved whole, so no growth leaves a copy of the password in a freed buffer.
    std::vector<unsigned char> input;
    input.reserve(password.size() + salt.size());
    input.insert(input.end(), password.begin(), password.end());
    input.insert(input.end(), salt.begin(), salt.end());
    std::array<unsigned char, 20> digest{};
    unsigned int size = 0;
    const bool ok =
        EVP_Digest(input.data(), input.size(), digest.data(), &size, EVP_sha1(), nullptr) == 1;
    OPENSSL_cleanse(input.data(), input.size());
    if (!ok || size != digest.size()) {
        throw std::runtime_error("SHA-1 is not available");
    }
    return digest;
}

}  // namespace

std::string make_verifier(std::string_view password, const Salt& salt) {
    const auto digest = sha1(password, salt);
    std::string out = "S:";
    append_hex(out, digest.data(), digest.size());
    append_hex(out, salt.data(), salt.size());
    return out;
}

Salt random_salt() {
    Salt salt{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
        throw std::runtime_error("no random bytes for a salt");
    }
    return salt;
}

bool verifier_matches(std::string_view verifier, std::string_view password) {
    if (verifier.size() != 62 || (verifier.substr(0, 2) != "S:" && verifier.substr(0, 2) != "s:")) {
        return false;
    }
    Salt salt{};
    for (std::size_t i = 0; i < salt.size(); ++i) {
        const int high = hex_value(verifier[42 + 2 * i]);
        const int low = hex_value(verifier[43 + 2 * i]);
        if (high < 0 || low < 0) {
            return false;
        }
        salt[i] = static_cast<unsigned char>(high * 16 + low);
    }
    const std::string expected = make_verifier(password, salt);
    bool same = true;
    for (std::size_t i = 2; i < expected.size(); ++i) {
        const int given = hex_value(verifier[i]);
        same = same && given >= 0 && kHex[given] == expected[i];
    }
    return same;
}

}  // namespace ocisim
