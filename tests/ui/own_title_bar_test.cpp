// The title bar a window draws for itself where Qt would draw one with
// maximise and minimise buttons: the title, one close button, and the
// window's content moved below it, whether placed by hand or by a layout.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include "ui/error_code_window.h"
#include "ui/platform/own_title_bar.h"

namespace {

QWidget* Bar(QWidget& window) {
    return window.findChild<QWidget*>(QStringLiteral("ownTitleBar"));
}

QLabel* Title(QWidget& window) {
    return window.findChild<QLabel*>(QStringLiteral("ownTitle"));
}

TEST(OwnTitleBar, OffscreenQtDrawsNoTitleBarsSoNoneIsAdded) {
    CTWKErrorCodeWindow dialog(nullptr);
    EXPECT_FALSE(ui::QtDrawsTitleBars());
    EXPECT_EQ(ui::PutTitleBarInsideWhereQtDrawsOne(dialog), 0);
    EXPECT_EQ(Bar(dialog), nullptr);
}

TEST(OwnTitleBar, AFormPlacedByHandMovesDownAndItsWindowGrows) {
    CTWKErrorCodeWindow dialog(nullptr);
    dialog.setWindowTitle(QStringLiteral("Keyturn - Oracle Error"));
    const QSize before = dialog.size();
    QWidget* ok = dialog.findChild<QWidget*>(QStringLiteral("IDOK"));
    ASSERT_NE(ok, nullptr);
    const QRect okBefore = ok->geometry();

    const int room = ui::PutTitleBarInside(dialog);

    ASSERT_GT(room, 0);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(ok->geometry(), okBefore.translated(0, room));
    EXPECT_EQ(dialog.minimumSize(), before + QSize(0, room));
    EXPECT_EQ(dialog.maximumSize(), before + QSize(0, room));

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The bar lies over the whole window but takes only its top and edge:
    // the form's controls still get their clicks.
    EXPECT_EQ(dialog.childAt(ok->geometry().center()), ok);
    EXPECT_EQ(dialog.childAt(QPoint(dialog.width() / 2, room / 2))->window(), &dialog);
    EXPECT_NE(dialog.childAt(QPoint(dialog.width() / 2, room / 2)), ok);
}

TEST(OwnTitleBar, HoldsTheTitleAndOnlyAClosingButton) {
    CTWKErrorCodeWindow dialog(nullptr);
    dialog.setWindowTitle(QStringLiteral("Keyturn - Oracle Error"));
    ui::PutTitleBarInside(dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    ASSERT_NE(Title(dialog), nullptr);
    EXPECT_EQ(Title(dialog)->text(), QStringLiteral("Keyturn - Oracle Error"));
    dialog.setWindowTitle(QStringLiteral("Renamed"));
    EXPECT_EQ(Title(dialog)->text(), QStringLiteral("Renamed"));
    // A title wider than the bar is cut short with an ellipsis, not clipped.
    dialog.setWindowTitle(QString(300, QLatin1Char('W')));
    EXPECT_TRUE(Title(dialog)->text().endsWith(QChar(0x2026)));

    const QList<QAbstractButton*> buttons = Bar(dialog)->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front()->accessibleName(), QStringLiteral("Close"));
    EXPECT_EQ(buttons.front()->focusPolicy(), Qt::NoFocus);

    QTest::mouseClick(buttons.front(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(OwnTitleBar, AMessageBoxKeepsItsLayoutBelowTheBar) {
    const auto box = [] {
        auto* made = new QMessageBox(QMessageBox::Warning, QStringLiteral("Keyturn"),
                                     QStringLiteral("A username is required"), QMessageBox::Ok);
        made->setAttribute(Qt::WA_DeleteOnClose);
        return made;
    };
    QMessageBox* plain = box();
    plain->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plain));
    const QSize plainSize = plain->size();
    plain->close();

    QMessageBox* barred = box();
    const int room = ui::PutTitleBarInside(*barred);
    barred->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(barred));
    EXPECT_EQ(barred->size(), plainSize + QSize(0, room));
    for (QLabel* label : barred->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_GE(label->y(), room) << label->objectName().toStdString();
    }
    barred->close();
}

}  // namespace
