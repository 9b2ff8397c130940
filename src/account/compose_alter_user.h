#pragma once

#include <string>
#include <string_view>

#include "account/alter_user_request.h"

namespace account {

// The statement an administrator run sends, and the message that reports its success.
struct ComposedAlterUser {
    std::string statement;
    std::string message;
};

// Composes the "alter user" statement for the request. The caller has already refused
// what cannot be made safe: a user name that is not a valid Oracle name, and a regular
// password holding a double quote. Texts that go between single quotes are escaped here.
// Leaving the lock alone (LockChoice::Unchanged) composes no account clause, as on an
// Oracle 7 database.
//
// The statement carries the new value, so it is built in `into.statement` alone, wiped
// first and grown with AppendSecret: no other buffer ever holds the value.
void ComposeAlterUser(const AlterUserRequest& request, bool oracle7, ComposedAlterUser& into);

// The same, returned; the caller owns the statement's copy of the value.
ComposedAlterUser ComposeAlterUser(const AlterUserRequest& request, bool oracle7);

// Whether the statement for a request of this kind carries an account clause: Oracle 7
// knows none, the external and global identifications leave the lock state alone, and
// so does LockChoice::Unchanged.
bool ChangesLock(PasswordType type, LockChoice lock, bool oracle7);

// What stands for a password or hash value in a statement that is shown.
inline constexpr std::string_view kMask = "******";

// The statement ComposeAlterUser gives, with the new password or hash value as kMask;
// a certificate or directory name stays, as it is no secret. Fit to be printed.
std::string MaskedAlterUser(const AlterUserRequest& request, bool oracle7);

}  // namespace account
