#include "account/alter_user_checks.h"

#include <array>

#include "account/oracle_name.h"

namespace account {
namespace {

using Verdict = std::optional<Refusal>;

// The own-password path only ever changes a regular password, whatever a front end's
// drop-down holds.
PasswordType TypeOf(const AlterUserRequest& r) {
    return r.Advanced ? r.PasswordType : PasswordType::RegularPassword;
}

// What a check looks at beside the command line's values: a check that reads passwords
// waits until they are typed, and one that reads only the new value waits only when a new
// value is to be typed.
enum class Reads { Names, NewValue, Passwords };

struct Check {
    Reads reads;
    // Whether the check is about the change, and so none of a reading's business.
    bool aboutTheChange;
    // Given whether a new value is still to be typed.
    Verdict (*verdict)(const AlterUserRequest&, bool newValueToCome);
};

// In the order the user is asked to fix them; the first that fails is the one shown.
constexpr std::array kChecks{
    Check{Reads::Names, false,
          [](const AlterUserRequest& r, bool) -> Verdict {
              if (r.Username.empty()) {
                  return Refusal{"A username is required", Field::Username};
              }
              return std::nullopt;
          }},
    // In simple mode the name reaches the client library as data; in advanced mode it
    // becomes part of the statement and must be a name the database can parse.
    Check{Reads::Names, false,
          [](const AlterUserRequest& r, bool) -> Verdict {
              if (r.Advanced && !IsValidOracleName(r.Username)) {
                  return Refusal{"The username is not a valid Oracle user name", Field::Username};
              }
              return std::nullopt;
          }},
    Check{Reads::Passwords, false,
          [](const AlterUserRequest& r, bool) -> Verdict {
              if (!r.Advanced && r.CurrentPassword.empty()) {
                  return Refusal{"Please specify the current and new passwords",
                                 Field::CurrentPassword};
              }
              return std::nullopt;
          }},
    Check{Reads::Passwords, true,
          [](const AlterUserRequest& r, bool) -> Verdict {
              if (!r.Advanced && r.NewValue.empty() && r.RepeatValue.empty()) {
                  return Refusal{"Please specify a new password", Field::NewValue};
              }
              return std::nullopt;
          }},
    // Both empty is fine: the administrator then signs in with external credentials.
    Check{Reads::Passwords, false,
          [](const AlterUserRequest& r, bool) -> Verdict {
              if (r.Advanced && r.DbaAccount.empty() != r.DbaPassword.empty()) {
                  return Refusal{"Both a Dba account and password are needed",
                                 r.DbaAccount.empty() ? Field::DbaAccount : Field::DbaPassword};
              }
              return std::nullopt;
          }},
    Check{Reads::Passwords, true,
          [](const AlterUserRequest& r, bool) -> Verdict {
              if (SetsPassword(TypeOf(r)) && r.NewValue != r.RepeatValue) {
                  return Refusal{"The new passwords do not match", Field::RepeatValue};
              }
              return std::nullopt;
          }},
    // The password goes between double quotes, which Oracle gives no way to escape;
    // Oracle does not allow a double quote in a password anyway.
    Check{Reads::Passwords, true,
          [](const AlterUserRequest& r, bool) -> Verdict {
              if (r.Advanced && TypeOf(r) == PasswordType::RegularPassword &&
                  r.NewValue.find('"') != std::string::npos) {
                  return Refusal{"A password cannot contain a double quotation mark",
                                 Field::NewValue};
              }
              return std::nullopt;
          }},
    // The directory name is typed in the clear, where the new value is no password.
    Check{Reads::Names, true,
          [](const AlterUserRequest& r, bool) -> Verdict {
              if (TypeOf(r) == PasswordType::IdentifiedGlobally && r.NewValue.empty()) {
                  return Refusal{"Please provide a Directory Context", Field::NewValue};
              }
              return std::nullopt;
          }},
    // The name goes into the statement as it is.
    Check{Reads::Names, true,
          [](const AlterUserRequest& r, bool) -> Verdict {
              if (!r.Profile.empty() && !IsValidOracleName(r.Profile)) {
                  return Refusal{"The profile is not a valid Oracle name", std::nullopt};
              }
              return std::nullopt;
          }},
    // Oracle ends a rollover period only in a statement that identifies the account anew
    // in no way (ORA-28225).
    Check{Reads::Names, true,
          [](const AlterUserRequest& r, bool newValueToCome) -> Verdict {
              const bool identifies =
                  newValueToCome || !r.NewValue.empty() || !SetsPassword(TypeOf(r));
              if (r.Advanced && r.EndRollover && identifies) {
                  return Refusal{
                      "A rollover period cannot be ended in the change that gives a "
                      "new password or identification",
                      std::nullopt};
              }
              return std::nullopt;
          }},
    // Leaving the lock alone with no new password and no expiry would send a statement
    // that changes nothing, which the database refuses as malformed.
    Check{Reads::NewValue, true,
          [](const AlterUserRequest& r, bool) -> Verdict {
              if (r.Advanced && r.Lock == LockChoice::Unchanged && SetsPassword(TypeOf(r)) &&
                  r.NewValue.empty() && !r.Expire && r.Profile.empty() && !r.EndRollover) {
                  return Refusal{"There is nothing to change", Field::NewValue};
              }
              return std::nullopt;
          }},
};

Verdict FirstFailed(const AlterUserRequest& request, Reads upTo, bool change,
                    bool newValueToCome = false) {
    for (const Check& check : kChecks) {
        if (check.reads > upTo || (check.aboutTheChange && !change)) {
            continue;
        }
        if (Verdict verdict = check.verdict(request, newValueToCome)) {
            return verdict;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Refusal> FirstRefusal(const AlterUserRequest& request) {
    return FirstFailed(request, Reads::Passwords, true);
}

std::optional<Refusal> FirstRefusalBeforePasswords(const AlterUserRequest& request,
                                                   bool newValueToCome) {
    return FirstFailed(request, newValueToCome ? Reads::Names : Reads::NewValue, true,
                       newValueToCome);
}

std::optional<Refusal> FirstReadingRefusal(const AlterUserRequest& request, bool passwordsTyped) {
    return FirstFailed(request, passwordsTyped ? Reads::Passwords : Reads::Names, false);
}

}  // namespace account
