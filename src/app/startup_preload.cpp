#include "app/startup_preload.h"

#include <dlfcn.h>

#include <cstring>
#include <system_error>
#include <utility>

#include "db/oci_loader.h"

namespace app {

namespace {

void LoadClient() noexcept {
    try {
        (void)db::TheOracleClient();
    } catch (...) {
        // Out of memory while loading: the first use tries again and reports.
    }
}

// fontconfig comes in with the toolkit's own libraries, so it is looked up in
// the process rather than linked: where the toolkit does without it, there is
// nothing to read ahead. FcInit reads the default configuration once per
// process and is safe to call from any thread; the toolkit's later calls find
// it read.
void LoadFontConfiguration() noexcept {
    void* fontconfig = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (fontconfig == nullptr) {
        return;
    }
    using FcInitFn = int (*)();
    void* address = dlsym(fontconfig, "FcInit");
    FcInitFn init = nullptr;
    static_assert(sizeof init == sizeof address);
    std::memcpy(&init, &address, sizeof init);
    if (init != nullptr) {
        (void)init();
    }
    dlclose(fontconfig);
}

template <typename Load>
std::thread Start(Load load) noexcept {
    try {
        return std::thread(std::move(load));
    } catch (const std::system_error&) {
        return {};
    }
}

void Join(std::thread& thread) noexcept {
    if (thread.joinable()) {
        thread.join();
    }
}

}  // namespace

StartupPreload::StartupPreload() noexcept
    : client_(Start(LoadClient)), fonts_(Start(LoadFontConfiguration)) {}

StartupPreload::~StartupPreload() {
    Join(client_);
    Join(fonts_);
}

void StartupPreload::WaitForClient() noexcept {
    Join(client_);
}

void StartupPreload::WaitForFonts() noexcept {
    Join(fonts_);
}

}  // namespace app
