#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <QMessageBox>

#include "modal_answerer.h"
#include "product/keyturn_config.h"
#include "product/link_addresses.h"
#include "scoped_link_hooks.h"
#include "ui/about_dialog.h"
#include "ui/error_code_window.h"
#include "ui/hyperlink.h"
#include "ui/rendered_icon.h"
#include "xdg_sandbox.h"

namespace {

template <typename T>
T* Child(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

void ShowAndWait(QWidget& dialog) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

// How many different colours an image holds; a blank one has one.
int ColourCount(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

TEST(Icons, AreRenderedAtTheSizesTheDialogsUse) {
    for (const char* resource : {"keyturn", "oracle_error"}) {
        const QIcon icon = ui::RenderedIcon(QString::fromLatin1(resource));
        for (int size : {16, 32, 48}) {
            const QPixmap pixmap = icon.pixmap(size, size);
            ASSERT_FALSE(pixmap.isNull()) << resource << " at " << size;
            EXPECT_GT(ColourCount(pixmap.toImage()), 8) << resource << " at " << size;
        }
    }
}

TEST(ErrorCodeWindow, ShowsTheTextExactlyAndLinksToTheErrorsPage) {
    XdgSandbox sandbox;
    CTWKErrorCodeWindow dialog;
    const QString text = QStringLiteral(
        "Dba Connection failed with following error:\nORA-01017: invalid username/password; "
        "logon denied\n100% sure: %s %d %1 & <b>not bold</b>");
    dialog.SetOracleError(1017, text);
    ShowAndWait(dialog);

    EXPECT_EQ(dialog.objectName(), QStringLiteral("CTWKErrorCodeWindow"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Keyturn - Oracle Error"));
    auto* label = Child<QLabel>(dialog, "IDC_ERROR_CODE");
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_TRUE(label->wordWrap());
    auto* link = Child<CHyperLink>(dialog, "IDC_ERROR_LINK");
    EXPECT_EQ(link->text(),
              QStringLiteral("Click here for more information on this error (opens new Window "
                             "to our website)"));
    EXPECT_EQ(link->toolTip(), QString::fromStdString(product::ErrorPageAddress(1017)));
    EXPECT_TRUE(link->toolTip().endsWith(QStringLiteral("errcode=01017")));
    EXPECT_EQ(Child<QGroupBox>(dialog, "errorGroup")->title(),
              QStringLiteral("Following Oracle Error was detected:"));
    EXPECT_TRUE(Child<QPushButton>(dialog, "IDOK")->hasFocus());
}

TEST(ErrorCodeWindow, OkEnterEscapeAndCloseEndIt) {
    const struct {
        const char* how;
        std::function<void(QWidget*)> act;
        int result;
    } rows[] = {
        {"OK", [](QWidget* w) { w->findChild<QPushButton*>("IDOK")->click(); }, QDialog::Accepted},
        {"Enter", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }, QDialog::Accepted},
        {"Escape", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, QDialog::Rejected},
        {"close box", [](QWidget* w) { w->close(); }, QDialog::Rejected},
    };
    for (const auto& row : rows) {
        CTWKErrorCodeWindow dialog;
        dialog.SetOracleError(942, QStringLiteral("ORA-00942: table or view does not exist"));
        ModalAnswerer answer(row.act);
        EXPECT_EQ(dialog.DoModal(), row.result) << row.how;
        EXPECT_TRUE(answer.Happened()) << row.how;
    }
}

TEST(AboutDialog, LinksCarryTheFullAddressesWhileTheirTextsStay) {
    XdgSandbox sandbox;
    CAboutDlg dialog;
    ShowAndWait(dialog);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("CAboutDlg"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Keyturn"));
    EXPECT_EQ(Child<QLabel>(dialog, "productName")->text(), QStringLiteral("Keyturn"));
    EXPECT_EQ(Child<QLabel>(dialog, "versionText")->text(),
              QStringLiteral("Version ") + QLatin1String(product::kVersion));

    auto* home = Child<CHyperLink>(dialog, "IDC_COPYRIGHT_LINK");
    EXPECT_TRUE(home->text().startsWith(QStringLiteral("Copyright")));
    EXPECT_TRUE(home->text().endsWith(QStringLiteral("Tarnwick")));
    EXPECT_EQ(home->toolTip(), QString::fromStdString(product::HomePageAddress()));
    QFont underlined = home->font();
    underlined.setUnderline(true);
    EXPECT_EQ(home->width(), QFontMetrics(underlined).horizontalAdvance(home->text()));

    auto* feedback = Child<CHyperLink>(dialog, "IDC_FEEDBACK_LINK");
    EXPECT_EQ(feedback->text(), QStringLiteral("Mail product feedback"));
    EXPECT_EQ(feedback->toolTip(), QString::fromStdString(product::FeedbackMailAddress()));
    EXPECT_TRUE(Child<QPushButton>(dialog, "IDOK")->hasFocus());
}

TEST(DialogLinks, OpenTheirAddressesThroughTheHandlerAndLeaveTheDialogOpen) {
    CTWKErrorCodeWindow error;
    error.SetOracleError(-1, QStringLiteral("ORA-00001"));
    CAboutDlg about;
    const struct {
        QDialog* dialog;
        const char* link;
        QString address;
    } rows[] = {
        {&error, "IDC_ERROR_LINK", QString::fromStdString(product::ErrorPageAddress(-1))},
        {&about, "IDC_COPYRIGHT_LINK", QString::fromStdString(product::HomePageAddress())},
        {&about, "IDC_FEEDBACK_LINK", QString::fromStdString(product::FeedbackMailAddress())},
    };
    for (const auto& row : rows) {
        XdgSandbox sandbox;
        ScopedLinkHooks hooks;
        sandbox.InstallRecordingHandler(QStringLiteral("@HANDLER@ %u"));
        ShowAndWait(*row.dialog);
        auto* link = Child<CHyperLink>(*row.dialog, row.link);
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(sandbox.RecordedArguments(), QStringList{row.address}) << row.link;
        EXPECT_TRUE(link->IsVisited()) << row.link;
        EXPECT_TRUE(row.dialog->isVisible()) << row.link;
    }
}

TEST(DialogLinks, AFailureIsReportedOverTheDialogThatStaysOpen) {
    XdgSandbox sandbox;
    ScopedLinkHooks hooks;
    CAboutDlg about;
    ShowAndWait(about);
    QWidget* owner = nullptr;
    QString text;
    ModalAnswerer answer([&](QWidget* modal) {
        owner = modal->parentWidget();
        text = qobject_cast<QMessageBox*>(modal)->text();
        modal->close();
    });
    QTest::mouseClick(Child<CHyperLink>(about, "IDC_FEEDBACK_LINK"), Qt::LeftButton, {},
                      QPoint(2, 2));
    ASSERT_TRUE(answer.Happened());
    EXPECT_EQ(owner, &about);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Unable to open hyperlink:")));
    EXPECT_EQ(hooks.beeps, 1);
    EXPECT_TRUE(about.isVisible());
}

TEST(DialogScreenshots, RenderNotBlankAtTheTemplatesSize) {
    XdgSandbox sandbox;
    QDir().mkpath(QStringLiteral(KEYTURN_SCREENSHOT_DIR));
    CTWKErrorCodeWindow error;
    error.SetOracleError(1017, QStringLiteral("ORA-01017: invalid username/password; logon "
                                              "denied"));
    CAboutDlg about;
    const struct {
        QDialog* dialog;
        QSize size;
        const char* file;
    } rows[] = {
        {&error, {420, 146}, "oracle_error.png"},
        {&about, {353, 101}, "about.png"},
    };
    for (const auto& row : rows) {
        ShowAndWait(*row.dialog);
        const QImage shot = row.dialog->grab().toImage();
        shot.save(QStringLiteral(KEYTURN_SCREENSHOT_DIR "/") + QString::fromLatin1(row.file));
        EXPECT_EQ(shot.size(), row.size) << row.file;
        EXPECT_EQ(row.dialog->minimumSize(), row.dialog->maximumSize()) << row.file;
        EXPECT_GT(ColourCount(shot), 16) << row.file;
        EXPECT_FALSE(Child<QLabel>(*row.dialog, row.dialog == &error ? "errorIcon" : "appIcon")
                         ->pixmap()
                         .isNull())
            << row.file;
    }
}

}  // namespace
