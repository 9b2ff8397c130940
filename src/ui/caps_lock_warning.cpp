#include "ui/caps_lock_warning.h"

#include <QEvent>
#include <QLineEdit>
#include <QWidget>

#include "ui/caps_lock_balloon.h"
#include "ui/platform/caps_lock_state.h"

namespace ui {

void CapsLockWarning::Attach(QWidget& dialog, std::initializer_list<QLineEdit*> fields) {
    new CapsLockWarning(dialog, fields);
}

CapsLockWarning::CapsLockWarning(QWidget& dialog, std::initializer_list<QLineEdit*> fields)
    : QObject(&dialog),
      dialog_(dialog),
      fields_(fields),
      state_(new CapsLockState(this)),
      balloon_(std::make_unique<CapsLockBalloon>(dialog, QString::fromLatin1(kTitle),
                                                 QString::fromLatin1(kExplanation))) {
    connect(state_, &CapsLockState::Changed, this, &CapsLockWarning::Update);
    for (QLineEdit* field : fields_) {
        field->installEventFilter(this);
    }
    dialog_.installEventFilter(this);
}

CapsLockWarning::~CapsLockWarning() = default;

bool CapsLockWarning::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::EnabledChange:
        case QEvent::Hide:
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            Update();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

// A field shown in clear needs no warning: what Caps Lock does shows as it is typed.
void CapsLockWarning::Update() {
    const QLineEdit* warned = nullptr;
    if (state_->IsOn()) {
        for (const QLineEdit* field : fields_) {
            if (field->hasFocus() && field->isVisible() && field->isEnabled() &&
                field->echoMode() != QLineEdit::Normal) {
                warned = field;
            }
        }
    }
    if (warned != nullptr) {
        balloon_->ShowUnder(*warned);
    } else {
        balloon_->hide();
    }
}

}  // namespace ui
