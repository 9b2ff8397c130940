#pragma once

struct wl_display;

namespace ui {

// Qt's own connection to the Wayland compositor; none on any other platform.
wl_display* QtWaylandDisplay();

// Whether the compositor Qt is connected to offers a global of this
// interface. Asked over a queue of our own, so that none of Qt's events are
// dispatched from here; false on any other platform.
bool WaylandCompositorOffers(const char* interface);

}  // namespace ui
