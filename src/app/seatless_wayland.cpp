#include "app/seatless_wayland.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "ui/platform/wayland_connection.h"

namespace app {
namespace {

// The platform asked for with -platform or --platform, as Qt reads its command line,
// else the one in QT_QPA_PLATFORM; empty when neither names one.
std::string_view RequestedPlatform(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return argv[i + 1];
        }
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform != nullptr ? platform : "";
}

// Qt chooses Wayland when asked to, and in a Wayland session when not asked at all.
bool QtMayUseWayland(int argc, char** argv) {
    const std::string_view platform = RequestedPlatform(argc, argv);
    if (!platform.empty()) {
        return platform.find("wayland") != std::string_view::npos;
    }
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return std::getenv("WAYLAND_DISPLAY") != nullptr ||
           (session != nullptr && std::string_view(session) == "wayland");
}

// False only when a compositor answers and offers no seat.
bool CompositorHasASeat() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return true;
    }
    wl_event_queue* queue = wl_display_create_queue(display);
    bool seat = false;
    ui::ReadWaylandGlobals(display, queue,
                           [&](wl_registry* /*registry*/, std::uint32_t /*name*/,
                               const char* interface, std::uint32_t /*version*/) {
                               seat = seat || std::strcmp(interface, wl_seat_interface.name) == 0;
                           });
    wl_event_queue_destroy(queue);
    wl_display_disconnect(display);
    return seat;
}

}  // namespace

void AvoidQtsSeatlessTextInput(int argc, char** argv) {
    const char* chosen = std::getenv("QT_IM_MODULE");
    if ((chosen != nullptr && *chosen != '\0') || !QtMayUseWayland(argc, argv) ||
        CompositorHasASeat()) {
        return;
    }
    (void)setenv("QT_IM_MODULE", "compose", 1);
}

}  // namespace app
