#pragma once

// Injected failures: the state can make any entry point fail.

#include <optional>
#include <string_view>

#include "state.h"

namespace ocisim {

struct FaultDecision {
    std::optional<Fault> fired;  // the fault this call gives, if any
    bool state_changed = false;  // a counter moved, so the store must be written back
};

// Finds the first fault for `call` (restricted to `database` when it names
// one; calls that concern no database match only faults without an alias),
// spends its skips first and then its firings, and drops it when used up.
FaultDecision take_fault(std::vector<Fault>& faults, std::string_view call,
                         std::string_view database);

}  // namespace ocisim
