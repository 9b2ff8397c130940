// The error dialog with texts of every length, at the scale this run was started
// with: the whole text shown, growing up to the screen and scrolling beyond it,
// and the message copied as a message box copies it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <string>
#include <vector>

#include "db/oci_loader.h"
#include "drawn_frames.h"
#include "form_geometry.h"
#include "ui/error_code_window.h"
#include "ui/hyperlink.h"

namespace {

const QString kLogonDenied = QStringLiteral("ORA-01017: invalid username/password; logon denied");
const QString kLogonDeniedWithHelp =
    kLogonDenied + QStringLiteral("\nHelp: https://docs.oracle.com/error-help/db/ora-01017/");

// What every database operation says when no client library loads, as the
// loader words it for a search of a few places that hold none.
QString MissingLibraryText() {
    const QTemporaryDir folder;
    std::vector<std::string> candidates;
    for (const char* name : {"libclntsh.so", "libclntsh.so.23.1", "lib/libclntsh.so"}) {
        candidates.push_back(folder.filePath(QString::fromLatin1(name)).toStdString());
    }
    return QString::fromStdString(
        db::ClientUnavailableText(db::LoadOracleClient(candidates).failure));
}

QString Lines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        lines
            << QStringLiteral("ORA-%1: line %1 of a long message").arg(i, 5, 10, QLatin1Char('0'));
    }
    return lines.join(QLatin1Char('\n'));
}

template <typename T>
T* Child(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The scroll area the text lies in, or null when it lies in the dialog itself.
QScrollArea* ScrollAreaOf(QLabel& text) {
    QWidget* viewport = text.parentWidget();
    return viewport != nullptr ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

// The lines the label shows, as its text layout breaks them at its width.
QStringList ShownLines(const QLabel& label) {
    QTextOption option;
    option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    QStringList lines;
    for (const QString& paragraph : label.text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, label.font(), &label);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label.contentsRect().width());
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        lines.back() += u'\n';
    }
    return lines;
}

enum class Fit {
    AsToday,  // short enough to look as it always has
    Taller,   // the dialog grows to show it
    Scrolls,  // too tall for the screen, or holding a word too wide to wrap
};

struct TextCase {
    const char* name;
    QString text;
    Fit fit;
};

class ErrorDialogTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ErrorDialogTextTest, ShowsTheWholeTextWithinTheScreen) {
    const TextCase& c = GetParam();
    CTWKErrorCodeWindow dialog;
    dialog.SetOracleError(1017, c.text);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    auto* text = Child<QLabel>(dialog, "IDC_ERROR_CODE");
    // The lines the dialog breaks itself are all that it adds.
    EXPECT_EQ(QString(text->text()).remove(QChar::LineSeparator).toStdString(),
              c.text.toStdString());
    // Tall enough for every wrapped line and wide enough for its widest word.
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    EXPECT_GE(text->width(), text->minimumSizeHint().width());

    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_LE(dialog.frameGeometry().height(), screen.height());
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(LayoutFaults(dialog, dialog.rect()).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(FrameFaults(dialog, dialog.rect()).join(QLatin1Char('\n')).toStdString(), "");

    // The text, the link and OK follow each other down the dialog.
    const QWidget* area = text;
    if (const QScrollArea* scrolling = ScrollAreaOf(*text)) {
        area = scrolling;
    }
    const QRect group = Child<QGroupBox>(dialog, "errorGroup")->geometry();
    const QRect link = Child<CHyperLink>(dialog, "IDC_ERROR_LINK")->geometry();
    const QRect ok = Child<QPushButton>(dialog, "IDOK")->geometry();
    EXPECT_LE(area->geometry().bottom(), group.bottom());
    EXPECT_GT(link.top(), group.bottom());
    EXPECT_GT(ok.top(), link.bottom());

    EXPECT_EQ(ScrollAreaOf(*text) != nullptr, c.fit == Fit::Scrolls);
    if (c.fit == Fit::AsToday) {
        EXPECT_EQ(text->geometry(), QRect(63, 29, 336, 44));
        EXPECT_EQ(dialog.size(), QSize(420, 146));
    } else if (c.fit == Fit::Taller) {
        EXPECT_GT(dialog.height(), 146);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ErrorDialogTextTest,
    ::testing::Values(
        TextCase{"OneLine", kLogonDenied, Fit::AsToday},
        TextCase{"WithAHelpLine", kLogonDeniedWithHelp, Fit::AsToday},
        TextCase{"MissingLibrary", MissingLibraryText(), Fit::Taller},
        // A quoted name may be 128 characters without a break.
        TextCase{"AWordWiderThanTheArea",
                 QStringLiteral("ORA-01918: user '%1' does not exist").arg(QString(100, u'N')),
                 Fit::Scrolls},
        TextCase{"TallerThanTheScreen", Lines(80), Fit::Scrolls}),
    [](const auto& info) { return std::string(info.param.name); });

// File names and the lists of them that the client loader reports stay whole:
// a line ends only after a space or a comma, or where the text has its own break.
TEST(ErrorDialog, BreaksLinesOnlyAfterSpacesAndCommas) {
    QStringList releases;
    for (const char* release : {"", ".23.1", ".21.1", ".19.1", ".18.1", ".12.1", ".11.1"}) {
        releases << QStringLiteral("libclntsh.so") + QString::fromLatin1(release);
    }
    const QString texts[] = {
        // As a machine without a client says it.
        QString::fromStdString(db::ClientUnavailableText(
            "tried " + releases.join(QStringLiteral(", ")).toStdString() +
            "; libclntsh.so: cannot open shared object file: No such file or directory")),
        MissingLibraryText(),
        QStringLiteral("ORA-12154: could not resolve ") + releases.join(u','),
    };
    for (const QString& given : texts) {
        SCOPED_TRACE(given.toStdString());
        CTWKErrorCodeWindow dialog;
        dialog.SetOracleError(0, given);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

        const QStringList lines = ShownLines(*Child<QLabel>(dialog, "IDC_ERROR_CODE"));
        EXPECT_GT(lines.size(), given.count(u'\n') + 1);
        QString read;
        for (QString line : lines) {
            const bool ownBreak = line.endsWith(u'\n');
            // Where the dialog broke the line itself.
            if (line.endsWith(QChar::LineSeparator)) {
                line.chop(1);
            }
            EXPECT_TRUE(ownBreak || line.endsWith(u' ') || line.endsWith(u','))
                << "a line ends in \"" << line.toStdString() << '"';
            read += line;
        }
        read.chop(1);
        EXPECT_EQ(read.toStdString(), given.toStdString());
    }
}

TEST(ErrorDialog, GrowsToTheScreensHeightAndScrollsTheRest) {
    CTWKErrorCodeWindow dialog;
    dialog.SetOracleError(-1, Lines(80));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    EXPECT_EQ(dialog.frameGeometry().height(), dialog.screen()->availableGeometry().height());
    auto* text = Child<QLabel>(dialog, "IDC_ERROR_CODE");
    QScrollArea* area = ScrollAreaOf(*text);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    // The keyboard reaches the scrolling text; OK keeps the first focus.
    EXPECT_TRUE(Child<QPushButton>(dialog, "IDOK")->hasFocus());
    EXPECT_TRUE(area->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(Child<CHyperLink>(dialog, "IDC_ERROR_LINK")->toolTip().endsWith("errcode=-0001"));
}

TEST(ErrorDialog, TextCanBeSelectedAndCtrlCCopiesTheWholeMessage) {
    CTWKErrorCodeWindow dialog;
    dialog.SetOracleError(1017, kLogonDeniedWithHelp);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QString whole = QStringLiteral(
                              "---------------------------\n"
                              "Keyturn - Oracle Error\n"
                              "---------------------------\n"
                              "Following Oracle Error was detected:\n") +
                          kLogonDeniedWithHelp +
                          QStringLiteral(
                              "\n---------------------------\n"
                              "OK\n"
                              "---------------------------\n");

    // With the focus on OK, as the dialog opens.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(&dialog, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), whole.toStdString());

    // A part selected with the mouse is what is copied.
    auto* text = Child<QLabel>(dialog, "IDC_ERROR_CODE");
    const int lineMiddle = text->fontMetrics().height() / 2;
    QTest::mousePress(text, Qt::LeftButton, {}, QPoint(0, lineMiddle));
    QTest::mouseMove(
        text,
        QPoint(text->fontMetrics().horizontalAdvance(QStringLiteral("ORA-01017")), lineMiddle));
    QTest::mouseRelease(
        text, Qt::LeftButton, {},
        QPoint(text->fontMetrics().horizontalAdvance(QStringLiteral("ORA-01017")), lineMiddle));
    ASSERT_TRUE(text->hasSelectedText());
    EXPECT_TRUE(QStringLiteral("ORA-01017").startsWith(text->selectedText()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), text->selectedText().toStdString());

    // Clicking the text again clears the selection; the whole message is copied again.
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(2, lineMiddle));
    ASSERT_FALSE(text->hasSelectedText());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), whole.toStdString());
}

TEST(ErrorDialog, CopiesAWrappedTextAsGivenWithoutTheBreaksItAdded) {
    const QString given = MissingLibraryText();
    CTWKErrorCodeWindow dialog;
    dialog.SetOracleError(0, given);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    QTest::keyClick(&dialog, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(given));

    // From the first line's start into the second.
    auto* text = Child<QLabel>(dialog, "IDC_ERROR_CODE");
    const int line = text->fontMetrics().height();
    const QPoint second(text->width() / 2, line * 3 / 2);
    QTest::mousePress(text, Qt::LeftButton, {}, QPoint(0, line / 2));
    QTest::mouseMove(text, second);
    QTest::mouseRelease(text, Qt::LeftButton, {}, second);
    ASSERT_TRUE(text->selectedText().contains(QChar::LineSeparator));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_GT(copied.size(), text->selectedText().indexOf(QChar::LineSeparator));
    EXPECT_TRUE(given.startsWith(copied)) << copied.toStdString();
}

}  // namespace
