#pragma once

// The server's clock as a query reads it, some seconds ahead:
// `select to_char(sys_extract_utc(systimestamp) + numtodsinterval(:<placeholder>,
// 'SECOND'), 'YYYY-MM-DD HH24:MI:SS') from dual`, the one form of DUAL the stand-in
// answers, so that a client can tell when a time measured from now ends.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "clock.h"
#include "error_texts.h"

namespace ocisim {

struct ServerTimeQuery {
    std::string placeholder;  // upper-cased, without its colon
};

// None when the select reads no DUAL. Otherwise the query, or ORA-00904 for any other
// form, as a function the stand-in does not know.
std::optional<std::variant<ServerTimeQuery, OraError>> parse_server_time(std::string_view text);

// The time `seconds` (a whole number, as bound) after `at`, as the query formats it;
// ORA-01722 for a bound value that is no number (the stand-in takes whole seconds only).
std::variant<std::string, OraError> server_time_after(std::string_view seconds, Seconds at);

}  // namespace ocisim
