// Every dialog at the scale this run was started with (QT_SCALE_FACTOR): no
// text cut off, no item outside the window or over another, sharp icons.

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "dialog_fixture.h"
#include "form_geometry.h"
#include "ui/about_dialog.h"
#include "ui/error_code_window.h"
#include "ui/rendered_icon.h"

namespace {

qreal RunScale() {
    bool ok = false;
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? scale : 1.0;
}

std::string Faults(const QStringList& faults) {
    return faults.join(QLatin1Char('\n')).toStdString();
}

struct IconPixels {
    int drawn = 0;  // unlike the background
    int off = 0;    // unlike the icon drawn straight from its SVG
};

int Difference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Compares what the window shows in the icon area with the icon drawn straight
// from its SVG at the window's pixel ratio over the window's background; an
// icon drawn at a lower resolution and scaled up differs along every edge.
IconPixels CompareIcon(const QImage& window, const QRect& area, const QString& resource,
                       const QColor& background, qreal ratio) {
    QImage expected((QSizeF(area.size()) * ratio).toSize(), QImage::Format_ARGB32);
    expected.setDevicePixelRatio(ratio);
    expected.fill(background);
    {
        QPainter painter(&expected);
        painter.drawPixmap(0, 0, ui::RenderedIcon(resource).pixmap(area.size(), ratio));
    }
    const QImage shown =
        window.copy(QRect((QPointF(area.topLeft()) * ratio).toPoint(), expected.size()))
            .convertToFormat(QImage::Format_ARGB32);
    constexpr int kTolerance = 8;
    IconPixels pixels;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb got = shown.pixel(x, y);
            pixels.drawn += Difference(got, background.rgb()) > kTolerance ? 1 : 0;
            pixels.off += Difference(got, expected.pixel(x, y)) > kTolerance ? 1 : 0;
        }
    }
    return pixels;
}

TEST_F(DialogTest, MainDialogShowsEveryItemWholeInBothModes) {
    Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog()));
    for (const bool advanced : {false, true}) {
        SCOPED_TRACE(advanced ? "advanced" : "simple");
        SwitchMode(advanced);
        EXPECT_EQ(Faults(LayoutFaults(dialog(), ShownArea())), "");
        EXPECT_EQ(dialog().grab().devicePixelRatio(), RunScale());
    }
    // New Password's label takes the texts the password types give it.
    for (int type = 0; type < PasswordType()->count(); ++type) {
        ChoosePasswordType(type);
        EXPECT_EQ(Faults(LayoutFaults(dialog(), dialog().rect())), "") << type;
    }
}

class ScopedApplicationFont {
public:
    explicit ScopedApplicationFont(const QString& family) : saved_(QApplication::font()) {
        if (!family.isEmpty()) {
            QApplication::setFont(QFont(family));
        }
    }
    ~ScopedApplicationFont() { QApplication::setFont(saved_); }
    ScopedApplicationFont(const ScopedApplicationFont&) = delete;
    ScopedApplicationFont& operator=(const ScopedApplicationFont&) = delete;

private:
    QFont saved_;
};

TEST(SecondaryDialogs, ShowEveryItemWholeWithSharpIcons) {
    const struct {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
        const char* iconLabel;
        const char* iconResource;
    } dialogs[] = {
        {"error dialog",
         [] {
             auto dialog = std::make_unique<CTWKErrorCodeWindow>();
             dialog->SetOracleError(
                 1017, QStringLiteral("ORA-01017: invalid username/password; logon denied"));
             return std::unique_ptr<QDialog>(std::move(dialog));
         },
         "errorIcon", "oracle_error"},
        {"about box", [] { return std::unique_ptr<QDialog>(std::make_unique<CAboutDlg>()); },
         "appIcon", "keyturn"},
    };
    // The application's own font, and a wide one that makes the dialogs grow.
    for (const QString& family : {QString(), QStringLiteral("DejaVu Sans Mono")}) {
        ScopedApplicationFont font(family);
        for (const auto& row : dialogs) {
            SCOPED_TRACE(std::string(row.name) + " in " +
                         QApplication::font().family().toStdString());
            const std::unique_ptr<QDialog> dialog = row.make();
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
            EXPECT_EQ(Faults(LayoutFaults(*dialog, dialog->rect())), "");

            const QPixmap shot = dialog->grab();
            EXPECT_EQ(shot.devicePixelRatio(), RunScale());
            const QRect icon =
                dialog->findChild<QWidget*>(QString::fromLatin1(row.iconLabel))->geometry();
            const IconPixels pixels =
                CompareIcon(shot.toImage(), icon, QString::fromLatin1(row.iconResource),
                            dialog->palette().color(QPalette::Window), shot.devicePixelRatio());
            EXPECT_GT(pixels.drawn, icon.width() * icon.height() / 4);
            EXPECT_EQ(pixels.off, 0);
        }
    }
}

}  // namespace
