#pragma once

#include <cstdint>
#include <functional>

struct wl_display;
struct wl_event_queue;
struct wl_registry;

namespace ui {
struct WaylandClient;
}

namespace ui {

// Qt's own connection to the Wayland compositor; none on any other platform.
wl_display* QtWaylandDisplay();

// Calls `seen` with each global the compositor offers, over `queue`, a queue of
// the caller's own, so that none of Qt's events are dispatched from here;
// returns once the compositor has announced them all. What `seen` binds from
// the registry is on `queue` as well.
using GlobalSeen = std::function<void(wl_registry* registry, std::uint32_t name,
                                      const char* interface, std::uint32_t version)>;
void ReadWaylandGlobals(const WaylandClient& client, wl_display* display, wl_event_queue* queue,
                        const GlobalSeen& seen);

// Whether the compositor Qt is connected to offers a global of this
// interface; false on any other platform, and where libwayland-client
// cannot be loaded.
bool WaylandCompositorOffers(const char* interface);

}  // namespace ui
