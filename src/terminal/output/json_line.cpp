#include "terminal/output/json_line.h"

namespace terminal {

void WriteJsonLine(std::ostream& out, const nlohmann::ordered_json& object) {
    // Texts are UTF-8 as typed and as the client gives them; a byte that is not UTF-8
    // shows as U+FFFD.
    out << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n"
        << std::flush;
}

}  // namespace terminal
