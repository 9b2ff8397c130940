#include "app/seatless_wayland.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "ui/platform/wayland_client.h"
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
    const ui::WaylandClient* client = ui::WaylandClient::Get();
    wl_display* display = client != nullptr ? client->DisplayConnect(nullptr) : nullptr;
    if (display == nullptr) {
        return true;
    }
    wl_event_queue* queue = client->DisplayCreateQueue(display);
    bool seat = false;
    ui::ReadWaylandGlobals(*client, display, queue,
                           [&](wl_registry* /*registry*/, std::uint32_t /*name*/,
                               const char* interface, std::uint32_t /*version*/) {
                               seat =
                                   seat || std::strcmp(interface, client->SeatInterface->name) == 0;
                           });
    client->EventQueueDestroy(queue);
    client->DisplayDisconnect(display);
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
