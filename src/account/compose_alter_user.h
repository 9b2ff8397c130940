#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "account/alter_user_request.h"

namespace account {

// What a statement does to the account, each part decided where its clause is composed.
struct AlterUserEffects {
    // A new password or a hash value is set.
    bool password = false;
    bool hashValue = false;
    // "externally" or "globally"; none when the identification stays.
    std::optional<std::string> identified;
    // The certificate or directory name of that identification; empty when none.
    std::string identityName;
    // Locked or unlocked; none when the lock state is left as it is.
    std::optional<bool> locked;
    bool expired = false;
    // The profile given to the account; none when it keeps its own.
    std::optional<std::string> profile;
    // The password rollover period is ended (where one ran).
    bool rolloverEnded = false;
    // What was asked for and this database cannot do, such as "not locked: Oracle 7
    // databases have no account locking"; empty when the statement does all of it.
    std::string notDone;

    bool operator==(const AlterUserEffects&) const = default;
};

// The statement an administrator run sends, the same with its secret masked, the message
// that reports its success, and what it does.
struct ComposedAlterUser {
    std::string statement;
    // The new password or hash value as kMask; a certificate or directory name stays, as
    // it is no secret. Fit to be printed.
    std::string maskedStatement;
    std::string message;
    AlterUserEffects effects;
};

// What stands for a password or hash value in a statement that is shown.
inline constexpr std::string_view kMask = "******";

// Composes the "alter user" statement for the request. The caller has already refused
// what cannot be made safe: a user name that is not a valid Oracle name, and a regular
// password holding a double quote. Texts that go between single quotes are escaped here.
// Leaving the lock alone (LockChoice::Unchanged) composes no account clause, as on an
// Oracle 7 database.
//
// The statement carries the new value, so it is built in `into.statement` alone, wiped
// first and grown with AppendSecret: no other buffer ever holds the value. The masked
// statement is composed in the same pass, clause by clause.
void ComposeAlterUser(const AlterUserRequest& request, bool oracle7, ComposedAlterUser& into);

// The same, returned; the caller owns the statement's copy of the value.
ComposedAlterUser ComposeAlterUser(const AlterUserRequest& request, bool oracle7);

// What was done, in words, such as "new password set, account locked, password
// expired"; with what was not done after it ("..., but not locked: ...").
std::string DescribedEffects(const AlterUserEffects& effects);

}  // namespace account
