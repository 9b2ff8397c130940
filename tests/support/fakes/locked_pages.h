#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace account::testing {

// Whether the page that holds `address` is locked in memory and left out of core dumps,
// as the kernel's map of this process's memory says (the "lo" and "dd" flags).
inline bool PageLocked(const void* address) {
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream header(line);
        if (header >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start <= wanted && wanted < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line.find(" lo") != std::string::npos && line.find(" dd") != std::string::npos;
        }
    }
    return false;
}

}  // namespace account::testing
