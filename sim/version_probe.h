#pragma once

// The release probe over the banner view,
// `select to_number(substr(banner, instr(banner, '<c>') - n, len))
// from sys.v_$version where banner like '<pattern>'`, evaluated with Oracle's
// rules for each function.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "error_texts.h"
#include "handles.h"

namespace ocisim {

struct VersionProbe {
    std::string needle;    // instr's search text
    long long offset = 0;  // added to instr's result
    long long length = 0;  // substr's length
    std::string pattern;   // the like pattern
};

// ORA-00942 for a select of anything but the banner view, ORA-00900 for a
// form of it the stand-in does not evaluate.
std::variant<VersionProbe, OraError> parse_select(std::string_view text);

// One row per matching banner, in the view's order.
std::vector<Row> evaluate(const VersionProbe& probe, const std::vector<std::string>& banners);

// Oracle's functions; std::nullopt stands for NULL.
bool sql_like(std::string_view text, std::string_view pattern);
std::optional<long long> sql_instr(std::string_view text, std::string_view needle);
std::optional<std::string> sql_substr(std::string_view text, long long start, long long length);
std::variant<std::optional<double>, OraError> sql_to_number(const std::optional<std::string>& text);

}  // namespace ocisim
