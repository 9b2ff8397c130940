#include "faults.h"

namespace ocisim {

FaultDecision take_fault(std::vector<Fault>& faults, std::string_view call,
                         std::string_view database) {
    FaultDecision decision;
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if (it->call != call || (!it->alias.empty() && !same_alias(it->alias, database))) {
            continue;
        }
        if (it->times && *it->times <= 0) {
            continue;
        }
        decision.state_changed = true;
        if (it->skip > 0) {
            --it->skip;
            continue;
        }
        decision.fired = *it;
        if (it->times && --*it->times == 0) {
            faults.erase(it);
        }
        return decision;
    }
    return decision;
}

}  // namespace ocisim
