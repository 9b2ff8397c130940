#include "terminal/visible_text.h"

#include <cstddef>
#include <cstdint>

namespace terminal {
namespace {

// The length of the well-formed UTF-8 character that starts the text, or 0. Overlong
// forms, surrogates and values past U+10FFFF are not characters.
std::size_t CharacterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Characters that make a printed line read as something else: the C1 controls U+0080 to
// U+009F (C2 80 to C2 9F); the line and paragraph separators and the bidirectional
// embeddings and overrides U+2028 to U+202E (E2 80 A8 to E2 80 AE); the bidirectional
// isolates U+2066 to U+2069 (E2 81 A6 to E2 81 A9).
bool IsMisleading(std::string_view character) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(character[i]); };
    if (character.size() == 2) {
        return byte(0) == 0xC2 && byte(1) <= 0x9F;
    }
    return character.size() == 3 && byte(0) == 0xE2 &&
           ((byte(1) == 0x80 && byte(2) >= 0xA8 && byte(2) <= 0xAE) ||
            (byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9));
}

void AppendEscaped(std::string& into, std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto value = static_cast<std::uint8_t>(c);
        into += "\\x";
        into += kDigits[value >> 4];
        into += kDigits[value & 0x0F];
    }
}

}  // namespace

std::string VisibleText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const auto value = static_cast<std::uint8_t>(text[0]);
        std::size_t length = 1;
        if (value < 0x80) {
            if ((value < 0x20 && value != '\t') || value == 0x7F) {
                AppendEscaped(shown, text.substr(0, 1));
            } else {
                shown += text[0];
            }
        } else if ((length = CharacterLength(text)) == 0) {
            length = 1;
            AppendEscaped(shown, text.substr(0, 1));
        } else if (IsMisleading(text.substr(0, length))) {
            AppendEscaped(shown, text.substr(0, length));
        } else {
            shown.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return shown;
}

}  // namespace terminal
