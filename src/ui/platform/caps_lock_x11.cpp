// Caps Lock on X11: the locked modifiers of the core keyboard's XKB state,
// read once and then followed through the XKB state notifications that Qt
// already selects on its own connection.

#include <dlfcn.h>
#include <xcb/xcb.h>
// The XKB header is C and names a member `explicit`, as Qt's own xcb code works
// around too.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_member
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <optional>

#include "base/library_symbol.h"
#include "ui/platform/caps_lock_state.h"

namespace ui {

namespace {

// libxcb-xkb, opened rather than linked: Qt's xcb platform has it loaded
// already, and no other platform needs it mapped.
struct XkbCalls {
    decltype(&xcb_xkb_get_state) GetState = nullptr;
    decltype(&xcb_xkb_get_state_reply) GetStateReply = nullptr;
    xcb_extension_t* Extension = nullptr;

    // None where the library is not installed or lacks one of the above.
    static const XkbCalls* Get() {
        static const std::optional<XkbCalls> calls = []() -> std::optional<XkbCalls> {
            void* library = dlopen("libxcb-xkb.so.1", RTLD_NOW | RTLD_LOCAL);
            if (library == nullptr) {
                return std::nullopt;
            }
            const XkbCalls found{
                base::Symbol<decltype(&xcb_xkb_get_state)>(library, "xcb_xkb_get_state"),
                base::Symbol<decltype(&xcb_xkb_get_state_reply)>(library,
                                                                 "xcb_xkb_get_state_reply"),
                static_cast<xcb_extension_t*>(dlsym(library, "xcb_xkb_id"))};
            if (found.GetState == nullptr || found.GetStateReply == nullptr ||
                found.Extension == nullptr) {
                return std::nullopt;
            }
            return found;
        }();
        return calls ? &*calls : nullptr;
    }
};

class X11Keyboard : public CapsLockState::Source, public QAbstractNativeEventFilter {
public:
    X11Keyboard(CapsLockState& state, const XkbCalls& xkb, xcb_connection_t* connection,
                std::uint8_t firstEvent)
        : state_(state), firstEvent_(firstEvent) {
        xcb_xkb_get_state_reply_t* reply = xkb.GetStateReply(
            connection, xkb.GetState(connection, XCB_XKB_ID_USE_CORE_KBD), nullptr);
        if (reply != nullptr) {
            state_.Report((reply->lockedMods & XCB_MOD_MASK_LOCK) != 0);
            std::free(reply);
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~X11Keyboard() override {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }

    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message,
                           qintptr* /*result*/) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        // Every XKB event shares the extension's one event code and names its
        // kind in the byte after it.
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != firstEvent_) {
            return false;
        }
        const auto* notify = static_cast<const xcb_xkb_state_notify_event_t*>(message);
        if (notify->xkbType == XCB_XKB_STATE_NOTIFY) {
            state_.Report((notify->lockedMods & XCB_MOD_MASK_LOCK) != 0);
        }
        return false;
    }

private:
    CapsLockState& state_;
    std::uint8_t firstEvent_;
};

}  // namespace

std::unique_ptr<CapsLockState::Source> ListenToX11Keyboard(CapsLockState& state) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    const XkbCalls* xkb = connection != nullptr ? XkbCalls::Get() : nullptr;
    if (xkb == nullptr) {
        return nullptr;
    }
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, xkb->Extension);
    if (extension == nullptr || !extension->present) {
        return nullptr;
    }
    return std::make_unique<X11Keyboard>(state, *xkb, connection, extension->first_event);
}

}  // namespace ui
