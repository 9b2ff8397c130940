#include "release.h"

#include <string_view>

namespace ocisim {

namespace {

// The number at the front of `text`; 0 where there is none.
int leading_number(std::string_view text) {
    int number = 0;
    for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

}  // namespace

int major_release(const Database& database) {
    constexpr std::string_view kRelease = "Release ";
    if (database.banners.empty()) {
        return 19;
    }
    const std::string& banner = database.banners.front();
    const std::size_t at = banner.find(kRelease);
    if (at == std::string::npos) {
        return 19;
    }
    return leading_number(std::string_view(banner).substr(at + kRelease.size()));
}

bool has_password_rollover(const Database& database) {
    const int major = major_release(database);
    if (major != 19) {
        return major >= 21;
    }
    // The banner of release 19 says 19.0.0.0.0 whatever its release update.
    const std::string_view version = database.version;
    const std::size_t dot = version.find('.');
    return dot != std::string_view::npos && leading_number(version.substr(dot + 1)) >= 12;
}

}  // namespace ocisim
