// The group boxes as their forms mean them, in every style this Qt can draw
// with: each title sits on its frame's top line and interrupts it, and no
// control touches a frame.

#include <QStyleFactory>
#include <QTest>

#include "dialog_fixture.h"
#include "drawn_frames.h"
#include "ui/error_code_window.h"

namespace {

std::string Faults(const QStringList& faults) {
    return faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DialogTest, GroupBoxesFrameTheirTitlesInEveryStyleAndMode) {
    for (const QString& style : QStyleFactory::keys()) {
        SCOPED_TRACE(style.toStdString());
        const ScopedApplicationStyle drawnIn(style);
        Open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog()));
        for (const bool advanced : {false, true}) {
            SCOPED_TRACE(advanced ? "advanced" : "simple");
            SwitchMode(advanced);
            EXPECT_EQ(Faults(FrameFaults(dialog(), ShownArea())), "");
        }
        dialog_.reset();
    }
}

TEST(ErrorDialogGroupBox, FramesItsTitleInEveryStyle) {
    const QString texts[] = {
        QStringLiteral("ORA-01017: invalid username/password; logon denied"),
        // Taller than the form's text area: the group grows with it.
        QStringLiteral("ORA-28000: The account is locked.\nCause: failed sign-ins\n"
                       "Action: ask the administrator\nHelp: "
                       "https://docs.oracle.com/error-help/db/ora-28000/"),
    };
    for (const QString& style : QStyleFactory::keys()) {
        const ScopedApplicationStyle drawnIn(style);
        for (const QString& text : texts) {
            SCOPED_TRACE(style.toStdString() + ": " + text.toStdString());
            CTWKErrorCodeWindow dialog;
            dialog.SetOracleError(28000, text);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            EXPECT_EQ(Faults(FrameFaults(dialog, dialog.rect())), "");
        }
    }
}

}  // namespace
