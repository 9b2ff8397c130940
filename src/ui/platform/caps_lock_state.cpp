#include "ui/platform/caps_lock_state.h"

#include <QGuiApplication>

namespace ui {

CapsLockState::CapsLockState(QObject* owner) : QObject(owner) {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        source_ = ListenToX11Keyboard(*this);
    } else if (platform.startsWith(QLatin1String("wayland"))) {
        source_ = ListenToWaylandKeyboard(*this);
    }
}

CapsLockState::~CapsLockState() = default;

void CapsLockState::Report(bool on) {
    if (on == on_) {
        return;
    }
    on_ = on;
    emit Changed(on);
}

}  // namespace ui
