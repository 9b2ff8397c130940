// Caps Lock on Wayland: a keyboard of our own on the compositor's seat, over
// Qt's connection, whose modifiers events carry the locked modifiers. The
// indices in them belong to the keymap the compositor sent last, so the lock
// is looked up by name in that keymap.

#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ui/platform/caps_lock_state.h"
#include "ui/platform/wayland_client.h"
#include "ui/platform/wayland_connection.h"

namespace ui {

namespace {

constexpr std::uint32_t kSeatVersion = 5;

class WaylandKeyboard : public CapsLockState::Source {
public:
    WaylandKeyboard(CapsLockState& state, const WaylandClient& client, wl_display* display)
        : state_(state), client_(client), context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
        registry_ = client_.GetRegistry(display);
        client_.Listen(registry_, kRegistryListener, this);
    }

    ~WaylandKeyboard() override {
        DropKeyboard();
        if (seat_ != nullptr) {
            client_.Release(seat_, WL_SEAT_RELEASE, WL_SEAT_RELEASE_SINCE_VERSION);
        }
        client_.Destroy(registry_);
        xkb_context_unref(context_);
    }

    WaylandKeyboard(const WaylandKeyboard&) = delete;
    WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

private:
    // The first seat is the one Qt takes its keyboard from as well.
    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        auto* self = static_cast<WaylandKeyboard*>(data);
        const WaylandClient& client = self->client_;
        if (self->seat_ == nullptr && std::strcmp(interface, client.SeatInterface->name) == 0) {
            self->seat_ = static_cast<wl_seat*>(
                client.Bind(registry, name, client.SeatInterface, std::min(version, kSeatVersion)));
            client.Listen(self->seat_, kSeatListener, self);
        }
    }
    static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

    static void Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
        auto* self = static_cast<WaylandKeyboard*>(data);
        const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
        if (hasKeyboard && self->keyboard_ == nullptr) {
            self->keyboard_ = self->client_.GetKeyboard(seat);
            self->client_.Listen(self->keyboard_, kKeyboardListener, self);
        } else if (!hasKeyboard) {
            self->DropKeyboard();
        }
    }
    static void SeatName(void*, wl_seat*, const char*) {}

    static void Keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                       std::uint32_t size) {
        auto* self = static_cast<WaylandKeyboard*>(data);
        self->DropKeymap();
        if (self->context_ != nullptr && format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
            void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (text != MAP_FAILED) {
                self->keymap_ = xkb_keymap_new_from_buffer(
                    self->context_, static_cast<const char*>(text), size - 1,
                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
                munmap(text, size);
            }
            if (self->keymap_ != nullptr) {
                self->xkbState_ = xkb_state_new(self->keymap_);
            }
        }
        close(fd);
    }

    static void Modifiers(void* data, wl_keyboard*, std::uint32_t /*serial*/,
                          std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                          std::uint32_t group) {
        auto* self = static_cast<WaylandKeyboard*>(data);
        if (self->xkbState_ == nullptr) {
            return;
        }
        xkb_state_update_mask(self->xkbState_, depressed, latched, locked, 0, 0, group);
        self->state_.Report(xkb_state_mod_name_is_active(self->xkbState_, XKB_MOD_NAME_CAPS,
                                                         XKB_STATE_MODS_LOCKED) > 0);
    }

    static void Enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
    static void Leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
    static void Key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                    std::uint32_t) {}
    static void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

    void DropKeymap() {
        xkb_state_unref(xkbState_);
        xkb_keymap_unref(keymap_);
        xkbState_ = nullptr;
        keymap_ = nullptr;
    }

    void DropKeyboard() {
        if (keyboard_ != nullptr) {
            client_.Release(keyboard_, WL_KEYBOARD_RELEASE, WL_KEYBOARD_RELEASE_SINCE_VERSION);
            keyboard_ = nullptr;
        }
        DropKeymap();
    }

    static constexpr wl_registry_listener kRegistryListener = {&Global, &GlobalRemove};
    static constexpr wl_seat_listener kSeatListener = {&Capabilities, &SeatName};
    static constexpr wl_keyboard_listener kKeyboardListener = {&Keymap, &Enter,     &Leave,
                                                               &Key,    &Modifiers, &RepeatInfo};

    CapsLockState& state_;
    const WaylandClient& client_;
    xkb_context* context_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* xkbState_ = nullptr;
};

}  // namespace

std::unique_ptr<CapsLockState::Source> ListenToWaylandKeyboard(CapsLockState& state) {
    wl_display* display = QtWaylandDisplay();
    const WaylandClient* client = WaylandClient::Get();
    if (display == nullptr || client == nullptr) {
        return nullptr;
    }
    return std::make_unique<WaylandKeyboard>(state, *client, display);
}

}  // namespace ui
