#include "terminal/json_line.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace terminal {
namespace {

// The dump writes DEL and the C1 controls as they are, and many terminals act on U+009B
// as on ESC [: they go as \u escapes, which leave the line valid JSON. The dump is UTF-8
// throughout, where C2 only ever leads U+0080 to U+00BF.
std::string WithControlsEscaped(const std::string& json) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(json[i]);
        const auto next = i + 1 < json.size() ? static_cast<std::uint8_t>(json[i + 1]) : 0;
        if (byte == 0x7F) {
            escaped += "\\u007f";
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            escaped += "\\u00";
            escaped += kDigits[next >> 4];
            escaped += kDigits[next & 0x0F];
            ++i;
        } else {
            escaped += json[i];
        }
    }
    return escaped;
}

}  // namespace

void WriteJsonLine(std::ostream& out, const nlohmann::ordered_json& object) {
    // Texts are UTF-8 as typed and as the client gives them; a byte that is not UTF-8
    // shows as U+FFFD.
    out << WithControlsEscaped(
               object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        << "\n"
        << std::flush;
}

}  // namespace terminal
