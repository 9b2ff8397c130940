#include "app/desktop_session.h"

#include <cstdio>
#include <string_view>

#include "base/environment.h"

namespace app {
namespace {

// Qt reads -platform and --platform, each followed by the plugin's name.
bool NamesAPlatform(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform") {
            return true;
        }
    }
    return false;
}

bool MayReachADesktop(int argc, char** argv) {
    for (const char* variable :
         {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"}) {
        if (base::NonEmptyVariable(variable) != nullptr) {
            return true;
        }
    }
    return NamesAPlatform(argc, argv);
}

}  // namespace

std::optional<int> RefuseWithoutDesktopSession(int argc, char** argv) {
    if (MayReachADesktop(argc, argv)) {
        return std::nullopt;
    }
    std::fputs(
        "zel: zel needs a desktop session, and neither DISPLAY nor WAYLAND_DISPLAY is set.\n"
        "From a terminal, keyturn makes the same changes: see 'keyturn --help' and keyturn(1).\n",
        stderr);
    return 1;
}

}  // namespace app
