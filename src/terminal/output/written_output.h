#pragma once

#include "terminal/output/console.h"

namespace terminal {

// The exit status of a run once its output is flushed: a run whose output or errors could
// not all be written did not tell what it did, so it does not end with success even when
// every change was made. A failed output is said on the errors, if they still take it.
int StatusWithOutputWritten(int status, Console& console);

}  // namespace terminal
