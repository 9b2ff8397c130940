#pragma once

namespace base {

// The environment variable's value, or nullptr when it is unset or empty: an empty
// setting names no folder or file, and is taken as no setting at all.
const char* NonEmptyVariable(const char* name);

}  // namespace base
