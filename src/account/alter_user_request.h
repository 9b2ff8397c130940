#pragma once

#include <string>

namespace account {

// The list index of the password-type drop-down; what the new value means.
enum class PasswordType : int {
    RegularPassword = 0,
    HashValue = 1,
    IdentifiedExternally = 2,
    IdentifiedGlobally = 3,
};

// The password type a drop-down selection stands for. A drop-down with nothing selected
// (-1) reads as its first entry, so the two values are still compared and the value
// still goes in as a password.
constexpr PasswordType PasswordTypeOfSelection(int selection) {
    if (selection < 0 || selection > static_cast<int>(PasswordType::IdentifiedGlobally)) {
        return PasswordType::RegularPassword;
    }
    return static_cast<PasswordType>(selection);
}

// Whether the new value is a password the account will sign in with, so that it is
// typed twice and leaves the lock state to the statement; the external and global
// identifications name something else.
constexpr bool SetsPassword(PasswordType type) {
    return type == PasswordType::RegularPassword || type == PasswordType::HashValue;
}

// What an administrator's change does to the account's lock. The dialog always has
// Lock or Unlock checked; Unchanged leaves the lock as it is, for front ends that
// change only the password or its expiry.
enum class LockChoice {
    Unlock,
    Lock,
    Unchanged,
};

// The values a user types, named so that a refusal can say which one to correct.
enum class Field {
    Username,
    CurrentPassword,
    NewValue,
    RepeatValue,
    DbaAccount,
    DbaPassword,
};

// The values of one Alter User run, exactly as typed: never trimmed, never changed in
// case. Each front end builds it, the dialog from its controls and keyturn from its
// command line and the typed passwords. The run wipes the secrets (see WipeSecrets)
// when it ends, so a request serves one run.
struct AlterUserRequest {
    // The connect alias; empty reaches the client's default database.
    std::string Database;
    std::string Username;
    std::string CurrentPassword;
    std::string DbaAccount;
    std::string DbaPassword;
    // The new password, or the hash value, certificate name or directory name.
    std::string NewValue;
    std::string RepeatValue;
    bool Advanced = false;
    // Always RegularPassword outside advanced mode.
    account::PasswordType PasswordType = account::PasswordType::RegularPassword;
    LockChoice Lock = LockChoice::Unlock;
    bool Expire = false;
    // The profile to give the account, a name of the database's own; empty leaves it.
    std::string Profile;
    // End the account's password rollover period at once, so that only the newest password
    // signs in; Oracle ends one only in a statement that gives no new identification.
    bool EndRollover = false;
};

// Wipes every text of the request that holds a password or a value that may be one:
// the current, administrator, new and repeated values.
void WipeSecrets(AlterUserRequest& request) noexcept;
// Locks the pages of the same texts' buffers (see LockPages).
void LockSecrets(const AlterUserRequest& request) noexcept;

}  // namespace account
