#pragma once

#include <QList>
#include <QObject>
#include <initializer_list>
#include <memory>

class QLineEdit;
class QWidget;

namespace ui {

class CapsLockBalloon;
class CapsLockState;

// Warns that Caps Lock is on, as password fields on the desktop do: a balloon
// below the masked field that has the focus, pointing at it, for as long as
// Caps Lock stays on and the focus stays there. It never takes the focus or a
// click, and a screen reader announces it as an alert.
class CapsLockWarning : public QObject {
    Q_OBJECT

public:
    // Watches `fields` of `dialog`, and lives as long as the dialog.
    static void Attach(QWidget& dialog, std::initializer_list<QLineEdit*> fields);

    static constexpr const char* kTitle = "Caps Lock is On";
    static constexpr const char* kExplanation =
        "Passwords are case-sensitive, and Caps Lock changes the case of every letter you "
        "type. Press Caps Lock to turn it off.";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CapsLockWarning(QWidget& dialog, std::initializer_list<QLineEdit*> fields);
    ~CapsLockWarning() override;

    void Update();

    QWidget& dialog_;
    QList<QLineEdit*> fields_;
    CapsLockState* state_;
    std::unique_ptr<CapsLockBalloon> balloon_;
};

}  // namespace ui
