#pragma once

// The server's clock, in whole seconds since 1970 in UTC. OCISIM_NOW, written
// "YYYY-MM-DDTHH:MM:SSZ", holds it at that moment, so that a test can let time
// pass without waiting; without it the clock is the system's.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ocisim {

using Seconds = std::int64_t;

Seconds now();

// None for text that is not of the form above.
std::optional<Seconds> parse_utc(std::string_view text);
std::string format_utc(Seconds at);

}  // namespace ocisim
