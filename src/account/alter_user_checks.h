#pragma once

#include <optional>
#include <string>

#include "account/alter_user_request.h"

namespace account {

// Why a run stops before it reaches the database, and the field to correct.
struct Refusal {
    std::string text;
    // None for a value that no field of the dialog holds.
    std::optional<Field> field;

    bool operator==(const Refusal&) const = default;
};

// The first check the request fails, in the order the user is asked to fix them. The
// run makes these checks once attached; a front end may make them before, as they need
// no database.
std::optional<Refusal> FirstRefusal(const AlterUserRequest& request);

// The same checks without those that read a password (the current, administrator, new
// or repeated one), for a front end that asks for the passwords only after the rest:
// what it refuses here no typing could mend. Without `newValueToCome` no new value will
// be typed, so what needs only the new value is checked too. A request that passes still
// goes through FirstRefusal once the passwords are in.
std::optional<Refusal> FirstRefusalBeforePasswords(const AlterUserRequest& request,
                                                   bool newValueToCome = true);

// The checks of a sign-in that reads the account and changes nothing: its name, and with
// `passwordsTyped` the administrator's account and password.
std::optional<Refusal> FirstReadingRefusal(const AlterUserRequest& request, bool passwordsTyped);

}  // namespace account
