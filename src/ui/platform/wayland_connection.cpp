#include "ui/platform/wayland_connection.h"

#include <wayland-client.h>

#include <QGuiApplication>
#include <cstdint>
#include <cstring>

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <qpa/qplatformnativeinterface.h>
#endif

namespace ui {

namespace {

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    (*static_cast<GlobalSeen*>(data))(registry, name, interface, version);
}

void GlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener kListener = {&Global, &GlobalRemove};

}  // namespace

wl_display* QtWaylandDisplay() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    return wayland != nullptr ? wayland->display() : nullptr;
#else
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return nullptr;
    }
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native != nullptr
               ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
               : nullptr;
#endif
}

void ReadWaylandGlobals(wl_display* display, wl_event_queue* queue, const GlobalSeen& seen) {
    auto* ours = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(ours), queue);
    wl_registry* registry = wl_display_get_registry(ours);
    GlobalSeen listener = seen;
    wl_registry_add_listener(registry, &kListener, &listener);
    // The registry announces every global before the round trip's answer.
    (void)wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(ours);
}

bool WaylandCompositorOffers(const char* interface) {
    wl_display* display = QtWaylandDisplay();
    if (display == nullptr) {
        return false;
    }
    wl_event_queue* queue = wl_display_create_queue(display);
    bool found = false;
    ReadWaylandGlobals(
        display, queue,
        [&](wl_registry* /*registry*/, std::uint32_t /*name*/, const char* offered,
            std::uint32_t /*version*/) { found = found || std::strcmp(offered, interface) == 0; });
    wl_event_queue_destroy(queue);
    return found;
}

}  // namespace ui
