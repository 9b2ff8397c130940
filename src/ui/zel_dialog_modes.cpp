// The simple and advanced modes of the main dialog: the window's height, the
// administrator controls and what the password type makes of New Password.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "account/alter_user_request.h"
#include "ui/password_edit.h"
#include "ui/template_dialog.h"
#include "ui/zel_dialog.h"

namespace {

// The two modes were laid out as outer sizes of 385 x 290 and 385 x 490 pixels
// on Windows at 96 dpi with its classic metrics, where a dialog's caption is 19
// pixels high (18 and the line below it) and its modal frame 3 pixels wide on
// every side. The client areas those sizes leave, 379 x 265 and 379 x 465, are
// what the window gets here, whatever frame this desktop draws or reports: the
// short one ends on the row where the administrator group begins (265), so
// none of the group shows.
constexpr QSize kOriginalFrame(2 * 3, 19 + 2 * 3);
constexpr QSize kSimpleWindow = QSize(385, 290) - kOriginalFrame;
constexpr QSize kAdvancedWindow = QSize(385, 490) - kOriginalFrame;
constexpr QSize kButton(65, 24);
constexpr int kAlterUserLeft = 235;
constexpr int kExitLeft = 305;
constexpr int kSimpleButtonTop = 230;
constexpr int kAdvancedButtonTop = 430;

constexpr const char* kCutOffProperty = "keyturnCutOff";

// A screen reader announces the toggle by the mode it switches to, without
// the arrows; a barred toggle keeps the name, announced as unavailable.
void NameToggle(QLabel& toggle, bool advanced) {
    toggle.setAccessibleName(advanced ? QStringLiteral("Simple") : QStringLiteral("Advanced"));
    toggle.setAccessibleDescription(advanced
                                        ? QStringLiteral("Hides the administrator's controls")
                                        : QStringLiteral("Shows the administrator's controls"));
}

// The context-menu entry and its shortcut do what a click on the toggle does,
// and are there only while the toggle is.
void FollowToggle(QAction& action, const QLabel& toggle, bool advanced) {
    action.setText(advanced ? QStringLiteral("<< &Simple") : QStringLiteral("A&dvanced >>"));
    action.setEnabled(toggle.isEnabled());
    action.setVisible(toggle.isEnabled());
}

}  // namespace

void CZelDlg::SetSimpleMode() {
    PlaceButtons(kSimpleButtonTop);
    ResizeWindow(kSimpleWindow);

    if (settings_.AdvancedBarred()) {
        advancedToggle_->setEnabled(false);
        advancedToggle_->clear();
    } else {
        advancedToggle_->setText(QStringLiteral("Advanced >>"));
    }
    NameToggle(*advancedToggle_, false);
    FollowToggle(*modeAction_, *advancedToggle_, false);

    advanced_ = false;
    currentPassword_->setEnabled(true);
    EnableAdministratorControls(false);

    // Setting the index from here sends no activated signal.
    passwordType_->setCurrentIndex(static_cast<int>(account::PasswordType::RegularPassword));
    OnPasswordTypeChanged();
    username_->setFocus();
}

void CZelDlg::SetAdvancedMode() {
    PlaceButtons(kAdvancedButtonTop);
    ResizeWindow(kAdvancedWindow);

    advancedToggle_->setText(QStringLiteral("<< Simple"));
    NameToggle(*advancedToggle_, true);
    FollowToggle(*modeAction_, *advancedToggle_, true);
    advanced_ = true;
    currentPassword_->setEnabled(false);
    EnableAdministratorControls(true);

    QLineEdit* focus = username_;
    if (!username_->text().isEmpty()) {
        if (!dbaAccount_->text().isEmpty()) {
            focus = dbaPassword_;
        } else {
            dbaAccount_->setText(settings_.DbaAccount());
            focus = dbaAccount_->text().isEmpty() ? dbaAccount_ : dbaPassword_;
        }
    }
    focus->setFocus();
}

void CZelDlg::AddModeAction() {
    modeAction_ = new QAction(this);
    modeAction_->setObjectName(QStringLiteral("IDC_ADVANCED_ACTION"));
    // Ctrl+M: no mnemonic of the dialog or its menu, and nothing a field takes.
    modeAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(modeAction_, &QAction::triggered, this, [this] {
        if (advancedToggle_->isEnabled()) {
            OnAdvancedClicked();
        }
    });
    // With the window's own commands, above the separator and the about item.
    const QList<QAction*> menu = actions();
    const auto separator = std::find_if(
        menu.begin(), menu.end(), [](const QAction* action) { return action->isSeparator(); });
    insertAction(separator != menu.end() ? *separator : nullptr, modeAction_);
}

void CZelDlg::OnAdvancedClicked() {
    if (advanced_) {
        SetSimpleMode();
    } else {
        SetAdvancedMode();
    }
}

void CZelDlg::OnPasswordTypeChanged() {
    const account::PasswordType type =
        account::PasswordTypeOfSelection(passwordType_->currentIndex());
    repeatPassword_->setEnabled(account::SetsPassword(type));
    if (!account::SetsPassword(type)) {
        ui::SetLabelText(*newPasswordLabel_, type == account::PasswordType::IdentifiedExternally
                                                 ? QStringLiteral("Certificate (Optional)")
                                                 : QStringLiteral("Directory (Required)"));
        SetNewPasswordMasked(false);
        newPassword_->clear();
        newPassword_->setFocus();
    } else {
        ui::SetLabelText(*newPasswordLabel_, QStringLiteral("New Password"));
        SetNewPasswordMasked(true);
    }
}

void CZelDlg::PlaceButtons(int top) {
    alterUser_->setGeometry(QRect(QPoint(kAlterUserLeft, clientTop_ + top), kButton));
    exit_->setGeometry(QRect(QPoint(kExitLeft, clientTop_ + top), kButton));
}

void CZelDlg::EnableAdministratorControls(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{dbaAccount_, dbaPassword_, lock_,
                                                            unlock_, expire_, passwordType_}) {
        control->setEnabled(enabled);
    }
}

void CZelDlg::SetNewPasswordMasked(bool masked) {
    ui::SetMasked(*newPassword_, masked);
}

void CZelDlg::ResizeWindow(QSize client) {
    outerSize_ = client + kOriginalFrame;
    setFixedSize(client + QSize(0, clientTop_));
    ShowOnlyWhatTheWindowHolds();
}

// What lies wholly below the window's edge is hidden, so that assistive
// technology and the keyboard pass it over as the eye does; nothing moves.
void CZelDlg::ShowOnlyWhatTheWindowHolds() {
    for (QWidget* item : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (item->isWindow()) {
            continue;
        }
        if (!rect().intersects(item->geometry())) {
            item->setProperty(kCutOffProperty, true);
            item->hide();
        } else if (item->property(kCutOffProperty).toBool()) {
            item->setProperty(kCutOffProperty, QVariant());
            item->show();
        }
    }
}

bool CZelDlg::eventFilter(QObject* watched, QEvent* event) {
    // Filters see events even for a disabled widget; a disabled toggle
    // answers no click.
    if (watched == advancedToggle_ && advancedToggle_->isEnabled()) {
        // A double click counts as one click on the toggle, not two.
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                toggleDoubleClicked_ = false;
                return true;
            case QEvent::MouseButtonDblClick:
                toggleDoubleClicked_ = true;
                return true;
            case QEvent::MouseButtonRelease: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() == Qt::LeftButton && !toggleDoubleClicked_ &&
                    advancedToggle_->rect().contains(mouse->position().toPoint())) {
                    OnAdvancedClicked();
                }
                toggleDoubleClicked_ = false;
                return true;
            }
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
