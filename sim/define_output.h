#pragma once

// Converts a fetched NUMBER into the caller's define buffer, as the client
// converts it for the external type asked for.

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "error_texts.h"
#include "handles.h"

namespace ocisim {

// True for the types and sizes the stand-in can convert into.
bool supported_define(oci::ub2 type, oci::sb4 size);

enum class Output { done, truncated };

// Writes row `index` of an array fetch; an error when the value cannot go
// there (NULL without an indicator, an integer overflow).
std::variant<Output, OraError> write_row(const Define& define, std::size_t index,
                                         const std::optional<double>& value);
// The same for a text column, into SQLT_STR or SQLT_CHR.
std::variant<Output, OraError> write_text(const Define& define, std::size_t index,
                                          const std::optional<std::string>& value);

}  // namespace ocisim
