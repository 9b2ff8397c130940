#include "define_output.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <variant>

namespace ocisim {

namespace {

template <class T>
bool fits(double value) {
    return value >= static_cast<double>(std::numeric_limits<T>::min()) &&
           value <= static_cast<double>(std::numeric_limits<T>::max());
}

template <class T>
void put(unsigned char* target, T value) {
    std::memcpy(target, &value, sizeof value);
}

// Oracle's default text for a NUMBER: no exponent for ordinary values and
// no leading zero before the decimal point.
std::string number_text(double value) {
    char buffer[64];
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    if (text.rfind("0.", 0) == 0) {
        text.erase(0, 1);
    } else if (text.rfind("-0.", 0) == 0) {
        text.erase(1, 1);
    }
    return text;
}

std::variant<Output, OraError> write_integer(unsigned char* target, oci::sb4 size, double value) {
    const double whole = std::trunc(value);
    switch (size) {
        case 1:
            if (!fits<std::int8_t>(whole)) {
                return ora(1455);
            }
            put(target, static_cast<std::int8_t>(whole));
            break;
        case 2:
            if (!fits<std::int16_t>(whole)) {
                return ora(1455);
            }
            put(target, static_cast<std::int16_t>(whole));
            break;
        case 4:
            if (!fits<std::int32_t>(whole)) {
                return ora(1455);
            }
            put(target, static_cast<std::int32_t>(whole));
            break;
        default:
            if (!fits<std::int64_t>(whole)) {
                return ora(1455);
            }
            put(target, static_cast<std::int64_t>(whole));
    }
    return Output::done;
}

template <class T>
void set_at(T* array, std::size_t index, T value) {
    if (array != nullptr) {
        array[index] = value;
    }
}

std::variant<Output, OraError> write_null(const Define& define, std::size_t index) {
    if (define.indicator == nullptr) {
        return ora(1405);
    }
    set_at(define.indicator, index, static_cast<oci::sb2>(-1));
    set_at(define.return_code, index, static_cast<oci::ub2>(1405));
    return Output::done;
}

void set_present(const Define& define, std::size_t index) {
    set_at(define.indicator, index, static_cast<oci::sb2>(0));
    set_at(define.return_code, index, static_cast<oci::ub2>(0));
}

// Into SQLT_STR (terminated) or SQLT_CHR; a text cut to fit says so in the
// indicator and the column's code.
std::variant<Output, OraError> copy_text(const Define& define, std::size_t index,
                                         const std::string& text) {
    auto* target = static_cast<unsigned char*>(define.value) +
                   index * static_cast<std::size_t>(define.value_size);
    const bool terminated = define.type == oci::SQLT_STR;
    const std::size_t room = static_cast<std::size_t>(define.value_size) - (terminated ? 1 : 0);
    const std::size_t copied = std::min(room, text.size());
    std::memcpy(target, text.data(), copied);
    if (terminated) {
        target[copied] = '\0';
    }
    set_at(define.length, index, static_cast<oci::ub2>(copied));
    if (copied < text.size()) {
        set_at(define.indicator, index, static_cast<oci::sb2>(text.size()));
        set_at(define.return_code, index, static_cast<oci::ub2>(1406));
        return Output::truncated;
    }
    return Output::done;
}

}  // namespace

bool supported_define(oci::ub2 type, oci::sb4 size) {
    switch (type) {
        case oci::SQLT_INT:
            return size == 1 || size == 2 || size == 4 || size == 8;
        case oci::SQLT_FLT:
            return size == 4 || size == 8;
        case oci::SQLT_STR:
        case oci::SQLT_CHR:
            return size > 0;
        default:
            return false;
    }
}

std::variant<Output, OraError> write_row(const Define& define, std::size_t index,
                                         const std::optional<double>& value) {
    auto* target = static_cast<unsigned char*>(define.value) +
                   index * static_cast<std::size_t>(define.value_size);
    if (!value) {
        return write_null(define, index);
    }
    set_present(define, index);
    switch (define.type) {
        case oci::SQLT_INT: {
            auto written = write_integer(target, define.value_size, *value);
            if (std::holds_alternative<Output>(written)) {
                set_at(define.length, index, static_cast<oci::ub2>(define.value_size));
            }
            return written;
        }
        case oci::SQLT_FLT:
            if (define.value_size == 4) {
                put(target, static_cast<float>(*value));
            } else {
                put(target, *value);
            }
            set_at(define.length, index, static_cast<oci::ub2>(define.value_size));
            return Output::done;
        default:
            return copy_text(define, index, number_text(*value));
    }
}

std::variant<Output, OraError> write_text(const Define& define, std::size_t index,
                                          const std::optional<std::string>& value) {
    if (define.type != oci::SQLT_STR && define.type != oci::SQLT_CHR) {
        return ora(932);
    }
    if (!value) {
        return write_null(define, index);
    }
    set_present(define, index);
    return copy_text(define, index, *value);
}

}  // namespace ocisim
