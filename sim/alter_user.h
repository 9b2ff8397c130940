#pragma once

// The ALTER USER statements an administrator's change sends, parsed and
// applied to the account store as the server would.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "clock.h"
#include "error_texts.h"
#include "secret.h"
#include "state.h"

namespace ocisim {

struct AlterUser {
    enum class Identification { unchanged, password, values, external, global };

    std::string user;  // as the dictionary stores it
    Identification identification = Identification::unchanged;
    Secret password;    // identified by
    std::string value;  // identified by values, or the "as" text
    std::optional<bool> lock;
    bool expire = false;
    std::optional<std::string> profile;  // as the dictionary stores it
    bool end_rollover = false;           // expire password rollover period
};

// `text` begins with ALTER. Syntax errors come back as Oracle reports them; a
// release without password rollover knows no clause that ends one.
std::variant<AlterUser, OraError> parse_alter_user(std::string_view text, bool rollover_known);

// Checks the signed-in account's right to make the change, then makes it at `at`.
std::optional<OraError> apply_alter_user(const AlterUser& change, Database& database,
                                         const std::string& signed_in_account, Seconds at);

// The name a sign-in or a statement means: unquoted names are upper-cased,
// a name in double quotes is taken exactly. Empty when the text is no name.
std::string stored_name(std::string_view given);

}  // namespace ocisim
