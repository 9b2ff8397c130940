#include "db/oracle_number.h"

#include <cstdint>
#include <limits>
#include <string>

namespace db {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

NumberText ReadNumberText(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // All significant digits, and where the decimal separator falls among them.
    std::string digits;
    long long pointAt = -1;
    for (; at < text.size(); ++at) {
        if (IsDigit(text[at])) {
            digits += text[at];
        } else if ((text[at] == '.' || text[at] == ',') && pointAt < 0) {
            pointAt = static_cast<long long>(digits.size());
        } else {
            break;
        }
    }
    if (digits.empty()) {
        return {};
    }
    long long integerDigits = pointAt < 0 ? static_cast<long long>(digits.size()) : pointAt;
    if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            negativeExponent = text[at] == '-';
            ++at;
        }
        if (at == text.size()) {
            return {};
        }
        long long exponent = 0;
        for (; at < text.size() && IsDigit(text[at]); ++at) {
            if (exponent < 1000000) {
                exponent = exponent * 10 + (text[at] - '0');
            }
        }
        integerDigits += negativeExponent ? -exponent : exponent;
    }
    if (at != text.size()) {
        return {};
    }
    // The integer part: the digits before the (shifted) separator, with zeros
    // filled in when the exponent moves it past the last digit.
    std::int64_t magnitude = 0;
    const std::int64_t limit = negative
                                   ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                   : std::numeric_limits<int>::max();
    for (long long i = 0; i < integerDigits; ++i) {
        if (magnitude == 0 && i >= static_cast<long long>(digits.size())) {
            break;  // only zeros follow
        }
        int digit = i < static_cast<long long>(digits.size()) ? digits[i] - '0' : 0;
        magnitude = magnitude * 10 + digit;
        if (magnitude > limit) {
            return {NumberReading::Overflow, 0};
        }
    }
    return {NumberReading::Integer, static_cast<int>(negative ? -magnitude : magnitude)};
}

}  // namespace db
