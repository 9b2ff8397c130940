#include "ui/platform/gtk_shell_modal.h"

#include <qpa/qplatformnativeinterface.h>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstring>

#include "ui/platform/wayland_client.h"
#include "ui/platform/wayland_connection.h"

namespace ui {

namespace {

// The two interfaces of GTK's shell extension, as far as version 1 goes; the
// requests' order fixes their numbers on the wire.
extern const wl_interface kGtkSurface;

const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
// wl_surface's interface lives in libwayland-client, known once it is loaded.
const wl_interface* getGtkSurfaceTypes[] = {&kGtkSurface, nullptr};
const wl_interface* kSystemBellTypes[] = {&kGtkSurface};

const wl_message kShellRequests[] = {
    {"get_gtk_surface", "no", getGtkSurfaceTypes},
    {"set_startup_id", "?s", kNoTypes},
    {"system_bell", "?o", kSystemBellTypes},
};
const wl_message kShellEvents[] = {{"capabilities", "u", kNoTypes}};
const wl_interface kGtkShell = {"gtk_shell1", 1, 3, kShellRequests, 1, kShellEvents};

const wl_message kSurfaceRequests[] = {
    {"set_dbus_properties", "?s?s?s?s?s?s", kNoTypes},
    {"set_modal", "", kNoTypes},
    {"unset_modal", "", kNoTypes},
    {"present", "u", kNoTypes},
};
const wl_message kSurfaceEvents[] = {{"configure", "a", kNoTypes}};
const wl_interface kGtkSurface = {"gtk_surface1", 1, 4, kSurfaceRequests, 1, kSurfaceEvents};

constexpr std::uint32_t kGetGtkSurface = 0;
constexpr std::uint32_t kSetModal = 1;

// The extension's global, bound once over a queue of our own. Nothing listens
// to its events or those of its surfaces; dispatching the queue now and then
// drops them.
class GtkShell {
public:
    static GtkShell* Get() {
        static GtkShell* shell = [] {
            wl_display* display = QtWaylandDisplay();
            const WaylandClient* client = WaylandClient::Get();
            if (display == nullptr || client == nullptr) {
                return static_cast<GtkShell*>(nullptr);
            }
            getGtkSurfaceTypes[1] = client->SurfaceInterface;
            // Kept for the program's life, as Qt keeps its connection.
            auto* bound = new GtkShell(*client, display);
            if (bound->shell_ == nullptr) {
                delete bound;
                return static_cast<GtkShell*>(nullptr);
            }
            return bound;
        }();
        return shell;
    }

    wl_proxy* MarkModal(wl_surface* surface) {
        (void)client_.DisplayDispatchQueuePending(display_, queue_);
        wl_proxy* gtkSurface =
            client_.ProxyMarshalFlags(shell_, kGetGtkSurface, &kGtkSurface, 1, 0, nullptr, surface);
        if (gtkSurface != nullptr) {
            client_.ProxyMarshalFlags(gtkSurface, kSetModal, nullptr, 1, 0);
            (void)client_.DisplayFlush(display_);
        }
        return gtkSurface;
    }

    void Unmark(wl_proxy* mark) const { client_.Destroy(mark); }

    GtkShell(const GtkShell&) = delete;
    GtkShell& operator=(const GtkShell&) = delete;

private:
    ~GtkShell() {
        if (shell_ != nullptr) {
            client_.Destroy(shell_);
        }
        client_.EventQueueDestroy(queue_);
    }

    GtkShell(const WaylandClient& client, wl_display* display)
        : client_(client), display_(display), queue_(client.DisplayCreateQueue(display)) {
        ReadWaylandGlobals(
            client, display, queue_,
            [this](wl_registry* registry, std::uint32_t name, const char* interface,
                   std::uint32_t /*version*/) {
                if (shell_ == nullptr && std::strcmp(interface, kGtkShell.name) == 0) {
                    shell_ = static_cast<wl_proxy*>(client_.Bind(registry, name, &kGtkShell, 1));
                }
            });
    }

    const WaylandClient& client_;
    wl_display* display_;
    wl_event_queue* queue_;
    wl_proxy* shell_ = nullptr;
};

wl_surface* SurfaceOf(QWindow& window) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native != nullptr
               ? static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &window))
               : nullptr;
}

// Lives as long as its dialog; holds the mark while the dialog is shown.
class ModalMark : public QObject {
public:
    ModalMark(QWidget& dialog, GtkShell& shell) : QObject(&dialog), shell_(shell) {
        dialog.installEventFilter(this);
    }
    ~ModalMark() override { Drop(); }

    ModalMark(const ModalMark&) = delete;
    ModalMark& operator=(const ModalMark&) = delete;

protected:
    // The compositor places a window as it maps it, at the first frame drawn
    // into its surface. Qt draws that frame at the window's first exposure,
    // which comes once the surface has the toplevel role the mark needs:
    // marked there, the dialog is modal by the time it is placed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            QWindow* window = static_cast<QWidget*>(watched)->windowHandle();
            if (window != nullptr && window != followed_) {
                followed_ = window;
                window->installEventFilter(this);
            }
        } else if (watched == followed_) {
            if (event->type() == QEvent::Expose && mark_ == nullptr && followed_->isExposed()) {
                if (wl_surface* surface = SurfaceOf(*followed_)) {
                    mark_ = shell_.MarkModal(surface);
                }
            } else if (event->type() == QEvent::Hide) {
                Drop();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Drop() {
        if (mark_ != nullptr) {
            shell_.Unmark(mark_);
            mark_ = nullptr;
        }
    }

    GtkShell& shell_;
    QPointer<QWindow> followed_;
    wl_proxy* mark_ = nullptr;
};

}  // namespace

void MarkModalForGtkShell(QWidget& dialog) {
    if (GtkShell* shell = GtkShell::Get()) {
        new ModalMark(dialog, *shell);
    }
}

}  // namespace ui
