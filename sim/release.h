#pragma once

// Which release a database runs, and so which statements and columns it knows.

#include "state.h"

namespace ocisim {

// The major release the first banner names, as in "Oracle7 Server Release 7.3.4.0.0";
// a database that names none is taken as a current one.
int major_release(const Database& database);

// Gradual password rollover came with release 21, and to release 19 with its
// release update 19.12.
bool has_password_rollover(const Database& database);

}  // namespace ocisim
