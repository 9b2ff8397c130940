#pragma once

#include <optional>
#include <string>

#include "account/alter_user_form.h"
#include "account/alter_user_request.h"

namespace account {

// Why a run stops before it reaches the database, and the field to correct.
struct Refusal {
    std::string text;
    ControlId control;
};

// The first check the request fails, in the order the user is asked to fix them.
std::optional<Refusal> FirstRefusal(const AlterUserRequest& request);

}  // namespace account
