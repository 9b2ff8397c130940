#pragma once

#include <nlohmann/json.hpp>

#include <ostream>

namespace terminal {

// Writes one object as one line of --json output and flushes it, so that a script reading
// the lines sees each database as soon as it is done.
void WriteJsonLine(std::ostream& out, const nlohmann::ordered_json& object);

}  // namespace terminal
