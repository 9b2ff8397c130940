#pragma once

// libwayland-client, opened the first time Wayland code runs rather than
// linked, so that a start on X11 or offscreen maps neither it nor libffi under
// it. The protocol header's inline requests would link it again: the ones
// Keyturn sends are here, marshalled through the table as those send them.

#include <wayland-client-core.h>
#include <wayland-client-protocol.h>

#include <cstdint>

namespace ui {

struct WaylandClient {
    decltype(&wl_display_connect) DisplayConnect = nullptr;
    decltype(&wl_display_disconnect) DisplayDisconnect = nullptr;
    decltype(&wl_display_create_queue) DisplayCreateQueue = nullptr;
    decltype(&wl_display_roundtrip_queue) DisplayRoundtripQueue = nullptr;
    decltype(&wl_display_dispatch_queue_pending) DisplayDispatchQueuePending = nullptr;
    decltype(&wl_display_flush) DisplayFlush = nullptr;
    decltype(&wl_event_queue_destroy) EventQueueDestroy = nullptr;
    decltype(&wl_proxy_create_wrapper) ProxyCreateWrapper = nullptr;
    decltype(&wl_proxy_wrapper_destroy) ProxyWrapperDestroy = nullptr;
    decltype(&wl_proxy_set_queue) ProxySetQueue = nullptr;
    decltype(&wl_proxy_marshal_flags) ProxyMarshalFlags = nullptr;
    decltype(&wl_proxy_add_listener) ProxyAddListener = nullptr;
    decltype(&wl_proxy_get_version) ProxyGetVersion = nullptr;
    decltype(&wl_proxy_destroy) ProxyDestroy = nullptr;
    const wl_interface* RegistryInterface = nullptr;
    const wl_interface* SeatInterface = nullptr;
    const wl_interface* KeyboardInterface = nullptr;
    const wl_interface* SurfaceInterface = nullptr;

    // The library, opened once and kept; none where it is not installed or
    // lacks one of the entries above.
    static const WaylandClient* Get();

    // wl_display.get_registry, wl_registry.bind and wl_seat.get_keyboard.
    wl_registry* GetRegistry(wl_display* display) const;
    void* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
               std::uint32_t version) const;
    wl_keyboard* GetKeyboard(wl_seat* seat) const;

    // The listener's functions for the object's events, in the protocol's order.
    template <typename Listener>
    void Listen(void* object, const Listener& listener, void* data) const {
        // Each listener is a struct of function pointers, which is how the
        // library reads it.
        (void)ProxyAddListener(static_cast<wl_proxy*>(object),
                               reinterpret_cast<void (**)(void)>(const_cast<Listener*>(&listener)),
                               data);
    }

    std::uint32_t Version(void* object) const;

    // Sends the object's release request (opcode `release`, in the interface
    // since `releaseSince`) where its version has it, and otherwise only
    // forgets the object; either way it is gone.
    void Release(void* object, std::uint32_t release, std::uint32_t releaseSince) const;
    void Destroy(void* object) const;
};

}  // namespace ui
