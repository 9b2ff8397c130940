#pragma once

#include <dlfcn.h>

#include <cstring>

namespace base {

// A function of a library opened with dlopen, as the type it is declared
// with; null where the library has no such symbol.
template <typename Fn>
Fn Symbol(void* library, const char* name) {
    void* address = dlsym(library, name);
    Fn function = nullptr;
    // dlsym hands out function addresses as object pointers; copying the bits
    // is the conversion POSIX guarantees.
    static_assert(sizeof function == sizeof address);
    std::memcpy(&function, &address, sizeof function);
    return function;
}

}  // namespace base
