#include "ui/platform/wayland_client.h"

#include <dlfcn.h>

#include <optional>
#include <type_traits>

#include "base/library_symbol.h"

namespace ui {

namespace {

template <typename Entry>
void Resolve(void* library, const char* name, Entry& entry, bool& complete) {
    if constexpr (std::is_same_v<Entry, const wl_interface*>) {
        entry = static_cast<const wl_interface*>(dlsym(library, name));
    } else {
        entry = base::Symbol<Entry>(library, name);
    }
    complete = complete && entry != nullptr;
}

std::optional<WaylandClient> Load() {
    // Qt's Wayland platform has it loaded already; anywhere else this is the
    // first and only load.
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    WaylandClient client;
    bool complete = true;
    Resolve(library, "wl_display_connect", client.DisplayConnect, complete);
    Resolve(library, "wl_display_disconnect", client.DisplayDisconnect, complete);
    Resolve(library, "wl_display_create_queue", client.DisplayCreateQueue, complete);
    Resolve(library, "wl_display_roundtrip_queue", client.DisplayRoundtripQueue, complete);
    Resolve(library, "wl_display_dispatch_queue_pending", client.DisplayDispatchQueuePending,
            complete);
    Resolve(library, "wl_display_flush", client.DisplayFlush, complete);
    Resolve(library, "wl_event_queue_destroy", client.EventQueueDestroy, complete);
    Resolve(library, "wl_proxy_create_wrapper", client.ProxyCreateWrapper, complete);
    Resolve(library, "wl_proxy_wrapper_destroy", client.ProxyWrapperDestroy, complete);
    Resolve(library, "wl_proxy_set_queue", client.ProxySetQueue, complete);
    Resolve(library, "wl_proxy_marshal_flags", client.ProxyMarshalFlags, complete);
    Resolve(library, "wl_proxy_add_listener", client.ProxyAddListener, complete);
    Resolve(library, "wl_proxy_get_version", client.ProxyGetVersion, complete);
    Resolve(library, "wl_proxy_destroy", client.ProxyDestroy, complete);
    Resolve(library, "wl_registry_interface", client.RegistryInterface, complete);
    Resolve(library, "wl_seat_interface", client.SeatInterface, complete);
    Resolve(library, "wl_keyboard_interface", client.KeyboardInterface, complete);
    Resolve(library, "wl_surface_interface", client.SurfaceInterface, complete);
    if (!complete) {
        return std::nullopt;
    }
    return client;
}

wl_proxy* AsProxy(void* object) {
    return static_cast<wl_proxy*>(object);
}

}  // namespace

const WaylandClient* WaylandClient::Get() {
    static const std::optional<WaylandClient> client = Load();
    return client ? &*client : nullptr;
}

wl_registry* WaylandClient::GetRegistry(wl_display* display) const {
    return reinterpret_cast<wl_registry*>(
        ProxyMarshalFlags(AsProxy(display), WL_DISPLAY_GET_REGISTRY, RegistryInterface,
                          Version(display), 0, nullptr));
}

void* WaylandClient::Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
                          std::uint32_t version) const {
    return ProxyMarshalFlags(AsProxy(registry), WL_REGISTRY_BIND, interface, version, 0, name,
                             interface->name, version, nullptr);
}

wl_keyboard* WaylandClient::GetKeyboard(wl_seat* seat) const {
    return reinterpret_cast<wl_keyboard*>(ProxyMarshalFlags(
        AsProxy(seat), WL_SEAT_GET_KEYBOARD, KeyboardInterface, Version(seat), 0, nullptr));
}

std::uint32_t WaylandClient::Version(void* object) const {
    return ProxyGetVersion(AsProxy(object));
}

void WaylandClient::Release(void* object, std::uint32_t release, std::uint32_t releaseSince) const {
    const std::uint32_t version = Version(object);
    if (version >= releaseSince) {
        (void)ProxyMarshalFlags(AsProxy(object), release, nullptr, version,
                                WL_MARSHAL_FLAG_DESTROY);
    } else {
        Destroy(object);
    }
}

void WaylandClient::Destroy(void* object) const {
    ProxyDestroy(AsProxy(object));
}

}  // namespace ui
