// The functions tests use to build fixtures and to check for leaks.

#include <cstring>
#include <exception>
#include <string>

#include "ocisim.h"
#include "simulator.h"
#include "verifier.h"

extern "C" {

int ocisim_live_handles(void) {
    auto& sim = ocisim::simulator();
    std::lock_guard lock(sim.mutex);
    return sim.handles.live();
}

int ocisim_make_verifier(const char* password, const unsigned char* salt10, char* out,
                         unsigned out_size) {
    if (password == nullptr || salt10 == nullptr || out == nullptr || out_size < 63) {
        return -1;
    }
    ocisim::Salt salt{};
    std::memcpy(salt.data(), salt10, salt.size());
    try {
        const std::string verifier = ocisim::make_verifier(password, salt);
        std::memcpy(out, verifier.c_str(), verifier.size() + 1);
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

}  // extern "C"
