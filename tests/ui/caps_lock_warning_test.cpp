// The Caps Lock warning of the password fields, with the lock reported as the
// platform's keyboard would report it.

#include <dlfcn.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "dialog_fixture.h"
#include "ui/caps_lock_warning.h"
#include "ui/platform/caps_lock_state.h"

namespace {

class CapsLockWarningTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Store("expand", 1);
        Open();
        QApplication::setActiveWindow(&dialog());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
        state_ = dialog().findChild<ui::CapsLockState*>();
        ASSERT_NE(state_, nullptr);
    }

    // A window of its own, not one of the form's items.
    static QWidget* Balloon() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("CapsLockWarning")) {
                return window;
            }
        }
        return nullptr;
    }
    static bool Shown() { return Balloon() != nullptr && Balloon()->isVisible(); }

    // Where the balloon's stem points: just below the field, at its left.
    bool PointsAt(const QLineEdit* field) const {
        const QPoint top = Balloon()->mapToGlobal(QPoint(0, 0));
        const QRect edit(field->mapToGlobal(QPoint(0, 0)), field->size());
        return top.y() == edit.bottom() + 1 && top.x() == edit.left();
    }

    void Focus(const char* name) {
        Edit(name)->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(Focused(), QString::fromLatin1(name));
    }

    ui::CapsLockState* state_ = nullptr;
};

TEST_F(CapsLockWarningTest, ShowsBelowAFocusedPasswordFieldOnlyWhileTheLockIsOn) {
    PasswordType()->setFocus();
    const struct {
        const char* field;
        bool warned;
    } rows[] = {
        {"IDC_DATABASE", false},       {"IDC_USERNAME", false},    {"IDC_NEW_PASSWORD", true},
        {"IDC_REPEAT_PASSWORD", true}, {"IDC_DBA_ACCOUNT", false}, {"IDC_DBA_PASSWORD", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        Focus(row.field);
        EXPECT_FALSE(Shown()) << "before the lock";
        state_->Report(true);
        EXPECT_EQ(Shown(), row.warned);
        if (row.warned) {
            EXPECT_TRUE(PointsAt(Edit(row.field)));
        }
        state_->Report(false);
        EXPECT_FALSE(Shown()) << "after the lock";
    }
}

TEST_F(CapsLockWarningTest, FollowsTheFocusAndGoesWhenItLeavesThePasswordFields) {
    state_->Report(true);
    Focus("IDC_USERNAME");
    EXPECT_FALSE(Shown());
    Focus("IDC_NEW_PASSWORD");
    ASSERT_TRUE(Shown());
    Focus("IDC_REPEAT_PASSWORD");
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(PointsAt(Edit("IDC_REPEAT_PASSWORD")));
    EXPECT_EQ(Focused(), QStringLiteral("IDC_REPEAT_PASSWORD")) << "the balloon took the focus";
    Focus("IDC_DBA_ACCOUNT");
    EXPECT_FALSE(Shown());

    // The window losing the focus takes it from the field too.
    Focus("IDC_DBA_PASSWORD");
    ASSERT_TRUE(Shown());
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(Shown());
    QApplication::setActiveWindow(&dialog());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
    EXPECT_TRUE(Shown());
    state_->Report(false);
}

TEST_F(CapsLockWarningTest, NeverForNewPasswordShownInClear) {
    ChoosePasswordType(3);  // "Identified Globally": New Password in clear, and focused
    ASSERT_EQ(Focused(), QStringLiteral("IDC_NEW_PASSWORD"));
    state_->Report(true);
    EXPECT_FALSE(Shown());
    // The user chooses in the drop-down, which takes the focus, and comes back.
    PasswordType()->setFocus();
    ChoosePasswordType(0);
    Focus("IDC_NEW_PASSWORD");
    EXPECT_TRUE(Shown());
    state_->Report(false);
}

// Simple mode: Current Password is enabled, the administrator's fields are not.
TEST_F(CapsLockWarningTest, WarnsForCurrentPasswordInSimpleMode) {
    ClickToggle();
    state_->Report(true);
    Focus("IDC_CURRENT_PASSWORD");
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(PointsAt(Edit("IDC_CURRENT_PASSWORD")));
    state_->Report(false);
}

TEST_F(CapsLockWarningTest, SpeaksInTheDialogsFontAndToAScreenReader) {
    state_->Report(true);
    Focus("IDC_DBA_PASSWORD");
    ASSERT_TRUE(Shown());
    const QWidget* balloon = Balloon();
    EXPECT_EQ(balloon->font().pixelSize(), dialog().font().pixelSize());
    EXPECT_EQ(balloon->font().family(), dialog().font().family());
    EXPECT_EQ(balloon->findChild<QLabel*>(QStringLiteral("CapsLockWarningTitle"))->text(),
              QStringLiteral("Caps Lock is On"));
    EXPECT_EQ(balloon->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(balloon->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(balloon->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));

    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(const_cast<QWidget*>(balloon));
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::AlertMessage);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Caps Lock is On"));
    EXPECT_EQ(accessible->text(QAccessible::Description),
              QString::fromLatin1(ui::CapsLockWarning::kExplanation));
    state_->Report(false);
}

// The keyboards' libraries are opened only on their own platforms: a start
// anywhere else, with the watcher made and the title bar and shell asked
// about, maps neither them nor libffi.
TEST_F(CapsLockWarningTest, OffscreenLoadsNeitherTheWaylandNorTheXkbLibrary) {
    for (const char* library : {"libwayland-client.so.0", "libxcb-xkb.so.1", "libffi.so.8"}) {
        EXPECT_EQ(dlopen(library, RTLD_NOW | RTLD_NOLOAD), nullptr) << library;
    }
}

}  // namespace
