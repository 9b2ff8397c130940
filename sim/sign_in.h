#pragma once

// The server's side of a password sign-in.

#include <string>
#include <string_view>
#include <variant>

#include "clock.h"
#include "error_texts.h"
#include "state.h"

namespace ocisim {

// The stored name of the account that `user` and `password` prove at `at`, or
// the error the server refuses with. An expired password still proves the
// account: whether that is enough is the caller's question.
std::variant<std::string, OraError> authenticate(const Database& database, std::string_view user,
                                                 std::string_view password, Seconds at);

}  // namespace ocisim
