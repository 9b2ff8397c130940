#include "ui/platform/wayland_connection.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstring>

#include "ui/platform/wayland_client.h"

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

void ReadWaylandGlobals(const WaylandClient& client, wl_display* display, wl_event_queue* queue,
                        const GlobalSeen& seen) {
    auto* ours = static_cast<wl_display*>(client.ProxyCreateWrapper(display));
    client.ProxySetQueue(reinterpret_cast<wl_proxy*>(ours), queue);
    wl_registry* registry = client.GetRegistry(ours);
    GlobalSeen listener = seen;
    client.Listen(registry, kListener, &listener);
    // The registry announces every global before the round trip's answer.
    (void)client.DisplayRoundtripQueue(display, queue);
    client.Destroy(registry);
    client.ProxyWrapperDestroy(ours);
}

bool WaylandCompositorOffers(const char* interface) {
    wl_display* display = QtWaylandDisplay();
    const WaylandClient* client = WaylandClient::Get();
    if (display == nullptr || client == nullptr) {
        return false;
    }
    wl_event_queue* queue = client->DisplayCreateQueue(display);
    bool found = false;
    ReadWaylandGlobals(
        *client, display, queue,
        [&](wl_registry* /*registry*/, std::uint32_t /*name*/, const char* offered,
            std::uint32_t /*version*/) { found = found || std::strcmp(offered, interface) == 0; });
    client->EventQueueDestroy(queue);
    return found;
}

}  // namespace ui
