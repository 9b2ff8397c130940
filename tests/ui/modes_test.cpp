// Switching between simple and advanced mode with the toggle.

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "dialog_fixture.h"

namespace {

const char* const kAdministratorControls[] = {"IDC_DBA_ACCOUNT", "IDC_DBA_PASSWORD",
                                              "IDC_LOCK",        "IDC_UNLOCK",
                                              "IDC_EXPIRE",      "IDC_PASSWORD_TYPE"};

void ExpectMode(DialogTest& test, CZelDlg& dialog, bool advanced) {
    SCOPED_TRACE(advanced ? "advanced" : "simple");
    const int buttonTop = advanced ? 430 : 230;
    EXPECT_EQ(dialog.IsAdvanced(), advanced);
    EXPECT_EQ(dialog.frameGeometry().size(), advanced ? QSize(385, 490) : QSize(385, 290));
    EXPECT_EQ(test.Find("IDOK")->geometry(), QRect(235, buttonTop, 65, 24));
    EXPECT_EQ(test.Find("IDCANCEL")->geometry(), QRect(305, buttonTop, 65, 24));
    EXPECT_EQ(test.Toggle()->text(),
              advanced ? QStringLiteral("<< Simple") : QStringLiteral("Advanced >>"));
    EXPECT_EQ(test.Edit("IDC_CURRENT_PASSWORD")->isEnabled(), !advanced);
    for (const char* name : kAdministratorControls) {
        EXPECT_EQ(test.Find(name)->isEnabled(), advanced) << name;
    }
    // Nothing is ever hidden: the short window simply ends above them.
    for (const char* name : kAdministratorControls) {
        EXPECT_FALSE(test.Find(name)->isHidden()) << name;
    }
    if (!advanced) {
        EXPECT_GE(test.Edit("IDC_DBA_ACCOUNT")->y(), dialog.height());
    }
}

struct ToAdvancedCase {
    const char* name;
    QString username;
    QString dbaAccount;
    QVariant stored;  // "dba_account"; invalid when none is stored
    QString dbaAccountAfter;
    const char* focus;
};

class ToAdvancedTest : public DialogTest, public ::testing::WithParamInterface<ToAdvancedCase> {};

TEST_P(ToAdvancedTest, FillsTheAdministratorAndFocuses) {
    const ToAdvancedCase& c = GetParam();
    if (c.stored.isValid()) {
        Store("dba_account", c.stored);
    }
    Open();
    Edit("IDC_USERNAME")->setText(c.username);
    Edit("IDC_DBA_ACCOUNT")->setText(c.dbaAccount);

    ClickToggle();

    ExpectMode(*this, dialog(), true);
    EXPECT_EQ(Edit("IDC_DBA_ACCOUNT")->text(), c.dbaAccountAfter);
    EXPECT_EQ(Focused(), QString::fromLatin1(c.focus));
}

const QString kLongAccount = QString(40, QLatin1Char('A'));

INSTANTIATE_TEST_SUITE_P(
    Cases, ToAdvancedTest,
    ::testing::Values(ToAdvancedCase{"NoUsernameLeavesTheAccount", QString(), QString(),
                                     QStringLiteral("SYSTEM"), QString(), "IDC_USERNAME"},
                      ToAdvancedCase{"StoredAccountIsFilledIn", QStringLiteral("SCOTT"), QString(),
                                     QStringLiteral("SYSTEM"), QStringLiteral("SYSTEM"),
                                     "IDC_DBA_PASSWORD"},
                      ToAdvancedCase{"NothingStored", QStringLiteral("SCOTT"), QString(),
                                     QVariant(), QString(), "IDC_DBA_ACCOUNT"},
                      ToAdvancedCase{"AccountAlreadyTyped", QStringLiteral("SCOTT"),
                                     QStringLiteral("ADMIN"), QStringLiteral("SYSTEM"),
                                     QStringLiteral("ADMIN"), "IDC_DBA_PASSWORD"},
                      ToAdvancedCase{"LongStoredAccountKeptWhole", QStringLiteral("SCOTT"),
                                     QString(), kLongAccount, kLongAccount, "IDC_DBA_PASSWORD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, SimpleModeResetsThePasswordTypeAndFocusesUsername) {
    Store("expand", 1);
    Open();
    Edit("IDC_NEW_PASSWORD")->setText(QStringLiteral("kept"));
    Edit("IDC_REPEAT_PASSWORD")->setText(QStringLiteral("also kept"));
    ChoosePasswordType(3);
    Edit("IDC_NEW_PASSWORD")->setText(QStringLiteral("cn=x"));
    Find<QRadioButton>("IDC_LOCK")->setChecked(true);
    Find<QCheckBox>("IDC_EXPIRE")->setChecked(true);
    Edit("IDC_DBA_PASSWORD")->setFocus();

    ClickToggle();

    ExpectMode(*this, dialog(), false);
    EXPECT_EQ(Focused(), QStringLiteral("IDC_USERNAME"));
    EXPECT_EQ(PasswordType()->currentIndex(), 0);
    EXPECT_EQ(Find<QLabel>("IDC_NEW_PASSWORD_LABEL")->text(), QStringLiteral("New Password"));
    EXPECT_EQ(Edit("IDC_NEW_PASSWORD")->displayText(), QStringLiteral("****"));
    EXPECT_TRUE(Edit("IDC_REPEAT_PASSWORD")->isEnabled());
    EXPECT_EQ(Edit("IDC_REPEAT_PASSWORD")->text(), QStringLiteral("also kept"));
    // The mode changes no check state.
    EXPECT_TRUE(Find<QRadioButton>("IDC_LOCK")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("IDC_EXPIRE")->isChecked());

    ClickToggle();
    ExpectMode(*this, dialog(), true);
    EXPECT_EQ(PasswordType()->currentText(), QStringLiteral("Regular Password"));
}

TEST_F(DialogTest, OpensWhereTheCentredTallWindowBeganAndKeepsThatCorner) {
    Open();
    const QPoint corner = dialog().frameGeometry().topLeft();
    EXPECT_EQ(corner, dialog().screen()->availableGeometry().center() - QPoint(192, 245));
    ClickToggle();
    EXPECT_EQ(dialog().frameGeometry().topLeft(), corner);
    ClickToggle();
    EXPECT_EQ(dialog().frameGeometry().topLeft(), corner);
}

TEST_F(DialogTest, ToggleAnswersOnlyOneMouseClickAtATime) {
    Open();
    EXPECT_EQ(Toggle()->focusPolicy(), Qt::NoFocus);

    QTest::mouseClick(Toggle(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(dialog().IsAdvanced());

    // What a double click brings: press, release, press, double click, release.
    const QPoint at(5, 5);
    QTest::mousePress(Toggle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(Toggle(), Qt::LeftButton, {}, at);
    QTest::mousePress(Toggle(), Qt::LeftButton, {}, at);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(at),
                            Toggle()->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    QApplication::sendEvent(Toggle(), &doubleClick);
    QTest::mouseRelease(Toggle(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(dialog().IsAdvanced());

    ClickToggle();
    EXPECT_FALSE(dialog().IsAdvanced());
}

}  // namespace
