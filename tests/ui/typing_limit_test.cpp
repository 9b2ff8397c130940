// The 30-character limit on what the user types into the six account fields.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "dialog_fixture.h"

namespace {

const QString kThirtyOne = QStringLiteral("abcdefghijklmnopqrstuvwxyz01234");

class TypingLimitTest : public DialogTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Store("expand", 1);  // every field enabled but Current Password
        Open();
        Edit("IDC_CURRENT_PASSWORD")->setEnabled(true);
    }
};

TEST_P(TypingLimitTest, RefusesTheThirtyFirstTypedCharacterButKeepsLongerSetText) {
    QLineEdit* edit = Edit(GetParam());
    QTest::keyClicks(edit, kThirtyOne);
    EXPECT_EQ(edit->text(), kThirtyOne.left(30));

    const QString set(40, QLatin1Char('x'));
    edit->setText(set);
    EXPECT_EQ(edit->text(), set);
    QTest::keyClicks(edit, QStringLiteral("y"));
    EXPECT_EQ(edit->text(), set);
    // Removing is always possible, and so is typing over a selection that fits.
    edit->setText(kThirtyOne.left(30));
    edit->setSelection(0, 1);
    QTest::keyClicks(edit, QStringLiteral("Z"));
    EXPECT_EQ(edit->text(), QStringLiteral("Z") + kThirtyOne.mid(1, 29));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text().size(), 29);
}

TEST_P(TypingLimitTest, CutsPastedAndComposedTextToWhatFits) {
    QLineEdit* edit = Edit(GetParam());
    edit->setText(QString(25, QLatin1Char('a')));
    edit->end(false);
    QApplication::clipboard()->setText(QStringLiteral("0123456789"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QString(25, QLatin1Char('a')) + QStringLiteral("01234"));

    edit->setText(QString(28, QLatin1Char('a')));
    edit->end(false);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("xyz"));
    QApplication::sendEvent(edit, &composed);
    EXPECT_EQ(edit->text(), QString(28, QLatin1Char('a')) + QStringLiteral("xy"));
}

TEST_P(TypingLimitTest, CutsTextPastedFromTheContextMenu) {
    QLineEdit* edit = Edit(GetParam());
    edit->setText(QString(27, QLatin1Char('a')));
    edit->end(false);
    QApplication::clipboard()->setText(QStringLiteral("0123456789"));
    bool pasted = false;
    QTimer::singleShot(0, [&pasted] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        for (QAction* action : menu->actions()) {
            if (action->text().startsWith(QStringLiteral("&Paste"))) {
                pasted = true;
                action->trigger();
            }
        }
        menu->close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &click);

    EXPECT_TRUE(pasted);
    EXPECT_EQ(edit->text(), QString(27, QLatin1Char('a')) + QStringLiteral("012"));
}

INSTANTIATE_TEST_SUITE_P(Fields, TypingLimitTest,
                         ::testing::Values("IDC_USERNAME", "IDC_CURRENT_PASSWORD",
                                           "IDC_NEW_PASSWORD", "IDC_REPEAT_PASSWORD",
                                           "IDC_DBA_ACCOUNT", "IDC_DBA_PASSWORD"));

TEST_F(DialogTest, TheDatabaseFieldTakesLongerText) {
    Open();
    QTest::keyClicks(Edit("IDC_DATABASE"), kThirtyOne + kThirtyOne);
    EXPECT_EQ(Edit("IDC_DATABASE")->text(), kThirtyOne + kThirtyOne);
}

}  // namespace
