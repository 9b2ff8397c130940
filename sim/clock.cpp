#include "clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace ocisim {

Seconds now() {
    if (const char* held = std::getenv("OCISIM_NOW")) {
        if (auto at = parse_utc(held)) {
            return *at;
        }
        std::fprintf(stderr, "ocisim: OCISIM_NOW \"%s\" is not YYYY-MM-DDTHH:MM:SSZ\n", held);
    }
    return static_cast<Seconds>(std::time(nullptr));
}

std::optional<Seconds> parse_utc(std::string_view text) {
    constexpr std::string_view kShape = "0000-00-00T00:00:00Z";
    if (text.size() != kShape.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) {
            return std::nullopt;
        }
    }
    auto number = [&](std::size_t from, std::size_t length) {
        return std::atoi(std::string(text.substr(from, length)).c_str());
    };
    std::tm parts{};
    parts.tm_year = number(0, 4) - 1900;
    parts.tm_mon = number(5, 2) - 1;
    parts.tm_mday = number(8, 2);
    parts.tm_hour = number(11, 2);
    parts.tm_min = number(14, 2);
    parts.tm_sec = number(17, 2);
    const std::tm given = parts;
    const std::time_t at = ::timegm(&parts);
    // timegm carries a 31st of April into May: such a date is none.
    if (parts.tm_mday != given.tm_mday || parts.tm_mon != given.tm_mon ||
        parts.tm_hour != given.tm_hour || parts.tm_min != given.tm_min ||
        parts.tm_sec != given.tm_sec) {
        return std::nullopt;
    }
    return static_cast<Seconds>(at);
}

std::string format_utc(Seconds at) {
    const auto time = static_cast<std::time_t>(at);
    std::tm parts{};
    ::gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace ocisim
