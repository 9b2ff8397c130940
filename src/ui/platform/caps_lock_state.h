#pragma once

#include <QObject>
#include <memory>

namespace ui {

// Whether Caps Lock is on, as the platform's keyboard reports it: the XKB
// state of the X server's core keyboard, or the locked modifiers a Wayland
// compositor sends with wl_keyboard. A platform with neither (offscreen)
// reports nothing and the lock counts as off.
class CapsLockState : public QObject {
    Q_OBJECT

public:
    // Follows the keyboard for as long as `owner` lives.
    explicit CapsLockState(QObject* owner);
    ~CapsLockState() override;

    bool IsOn() const { return on_; }

    // What the keyboard said; the platform's listener calls it, and so can a
    // test on a platform that has no keyboard of its own.
    void Report(bool on);

    // The platform's listener, kept alive by this object.
    class Source {
    public:
        virtual ~Source() = default;
    };

signals:
    void Changed(bool on);

private:
    std::unique_ptr<Source> source_;
    bool on_ = false;
};

// The listeners of the two platforms; each returns none when the application
// does not run on its platform or the keyboard cannot be reached.
std::unique_ptr<CapsLockState::Source> ListenToX11Keyboard(CapsLockState& state);
std::unique_ptr<CapsLockState::Source> ListenToWaylandKeyboard(CapsLockState& state);

}  // namespace ui
