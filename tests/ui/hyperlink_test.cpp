#include "ui/hyperlink.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QTest>

#include "desktop/link_opener.h"
#include "modal_answerer.h"
#include "scoped_link_hooks.h"
#include "xdg_sandbox.h"

namespace {

const QColor kLinkColour(0, 0, 238);
const QColor kVisitedColour(85, 26, 139);
const QColor kHoverColour(255, 0, 0);

class HyperLinkTest : public ::testing::Test {
protected:
    void SetUp() override { parent.resize(400, 200); }

    CHyperLink* AddLink(const QString& text, const QRect& geometry = {20, 20, 300, 60}) {
        auto* link = new CHyperLink(&parent);
        link->setText(text);
        link->setGeometry(geometry);
        return link;
    }
    void ShowParent() {
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
    static bool Shows(CHyperLink& link, const QColor& colour) {
        const QImage image = link.grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).rgb() == colour.rgb()) {
                    return true;
                }
            }
        }
        return false;
    }
    void Hover(CHyperLink& link) { QTest::mouseMove(&link, QPoint(2, 2)); }
    bool Leave(CHyperLink& link) {
        QTest::mouseMove(&parent, QPoint(parent.width() - 2, parent.height() - 2));
        return QTest::qWaitFor([&] { return !link.IsHovering(); }, 5000);
    }

    XdgSandbox sandbox;
    ScopedLinkHooks hooks;
    QWidget parent;
};

TEST_F(HyperLinkTest, AttachingFillsTargetAndTextFromEachOther) {
    CHyperLink* fromText = AddLink(QStringLiteral("https://from.text.example/"));
    CHyperLink* fromTarget = AddLink(QString(), {20, 100, 300, 60});
    fromTarget->SetLinkTarget(QStringLiteral("https://from.target.example/"));
    // Before the link is shown a target is only stored.
    EXPECT_EQ(fromTarget->text(), QString());
    EXPECT_EQ(fromTarget->geometry(), QRect(20, 100, 300, 60));
    EXPECT_EQ(fromTarget->toolTip(), QString());

    ShowParent();
    EXPECT_EQ(fromText->LinkTarget(), QStringLiteral("https://from.text.example/"));
    EXPECT_EQ(fromText->toolTip(), QStringLiteral("https://from.text.example/"));
    EXPECT_EQ(fromTarget->text(), QStringLiteral("https://from.target.example/"));
    EXPECT_EQ(fromTarget->toolTip(), QStringLiteral("https://from.target.example/"));
    EXPECT_EQ(fromText->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(HyperLinkTest, SettingATargetKeepsTheTextAndUpdatesTheTooltip) {
    CHyperLink* link = AddLink(QStringLiteral("Visit us"));
    link->SetLinkTarget(QStringLiteral("https://early.example/"));
    ShowParent();
    const QRect fitted = link->geometry();
    link->SetLinkTarget(QStringLiteral("https://late.example/a?b=c&d=e"));
    EXPECT_EQ(link->text(), QStringLiteral("Visit us"));
    EXPECT_EQ(link->toolTip(), QStringLiteral("https://late.example/a?b=c&d=e"));
    EXPECT_EQ(link->geometry(), fitted);
}

TEST_F(HyperLinkTest, FitToTextSizesToTheUnderlinedTextKeepingTheAlignmentsAnchor) {
    const QRect box(40, 40, 300, 60);
    const struct {
        Qt::Alignment alignment;
        int anchorX;  // -1 left edge, 0 centre, 1 right edge
        bool centreY;
    } rows[] = {
        {Qt::AlignLeft | Qt::AlignTop, -1, false},
        {Qt::AlignRight | Qt::AlignTop, 1, false},
        {Qt::AlignHCenter | Qt::AlignTop, 0, false},
        {Qt::AlignLeft | Qt::AlignVCenter, -1, true},
        {Qt::AlignCenter, 0, true},
    };
    for (const auto& row : rows) {
        QWidget host;
        host.resize(400, 200);
        auto* link = new CHyperLink(&host);
        link->setText(QStringLiteral("Mail product feedback"));
        link->setGeometry(box);
        link->setAlignment(row.alignment);
        host.show();
        QFont underlined = link->font();
        underlined.setUnderline(true);
        const QFontMetrics metrics(underlined);
        const int width = metrics.horizontalAdvance(link->text());
        const QRect fitted = link->geometry();
        SCOPED_TRACE(testing::Message() << "alignment " << row.alignment.toInt());

        // An odd difference leaves the centred link one pixel wider or taller.
        EXPECT_GE(fitted.width(), width);
        EXPECT_LE(fitted.width(), width + 1);
        EXPECT_GE(fitted.height(), metrics.height());
        EXPECT_LE(fitted.height(), metrics.height() + 1);
        if (row.anchorX < 0) {
            EXPECT_EQ(fitted.left(), box.left());
        } else if (row.anchorX > 0) {
            EXPECT_EQ(fitted.right(), box.right());
        } else {
            EXPECT_LE(std::abs(fitted.center().x() - box.center().x()), 1);
        }
        if (row.centreY) {
            EXPECT_LE(std::abs(fitted.center().y() - box.center().y()), 1);
        } else {
            EXPECT_EQ(fitted.top(), box.top());
        }
    }
}

TEST_F(HyperLinkTest, ColoursFollowPlainHoverAndVisited) {
    CHyperLink* link = AddLink(QStringLiteral("HIH"));
    QFont big = link->font();
    big.setPixelSize(40);
    big.setBold(true);
    link->setFont(big);
    ShowParent();
    EXPECT_TRUE(Shows(*link, kLinkColour));
    EXPECT_FALSE(Shows(*link, kHoverColour));

    Hover(*link);
    EXPECT_TRUE(link->IsHovering());
    EXPECT_TRUE(Shows(*link, kHoverColour));
    EXPECT_FALSE(Shows(*link, kLinkColour));

    ASSERT_TRUE(Leave(*link));
    EXPECT_TRUE(Shows(*link, kLinkColour));

    hooks.desktopOpens = true;
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(link->IsVisited());
    EXPECT_FALSE(link->IsHovering());
    EXPECT_TRUE(Shows(*link, kVisitedColour));
    EXPECT_FALSE(Shows(*link, kLinkColour));
}

TEST_F(HyperLinkTest, UnderlineFollowsTheModeAndTheHover) {
    using enum CHyperLink::Underline;
    const struct {
        CHyperLink::Underline mode;
        const char* name;
        bool plain, hovering, afterLeaving;
    } rows[] = {
        {WhileHovering, "while hovering", false, true, false},
        {Always, "always", true, true, true},
    };
    CHyperLink* link = AddLink(QStringLiteral("underline me"));
    ShowParent();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        link->SetUnderlineMode(row.mode);
        EXPECT_EQ(link->font().underline(), row.plain);
        Hover(*link);
        EXPECT_EQ(link->font().underline(), row.hovering);
        ASSERT_TRUE(Leave(*link));
        EXPECT_EQ(link->font().underline(), row.afterLeaving);
    }
}

TEST_F(HyperLinkTest, HoverLastsWhileThePointerStaysAndEndsAfterItLeaves) {
    CHyperLink* link = AddLink(QStringLiteral("stay a while"));
    ShowParent();
    Hover(*link);
    QTest::mouseMove(link, QPoint(5, 3));
    QTest::qWait(350);  // several polls with the pointer inside
    EXPECT_TRUE(link->IsHovering());
    EXPECT_TRUE(link->font().underline());
    EXPECT_TRUE(Leave(*link));
    EXPECT_FALSE(link->font().underline());
}

TEST_F(HyperLinkTest, AClickThatOpensThroughTheHandlerSetsVisited) {
    sandbox.InstallRecordingHandler(QStringLiteral("@HANDLER@ --new-window %u"));
    CHyperLink* link = AddLink(QStringLiteral("Click here"));
    link->SetLinkTarget(QStringLiteral("https://www.example/supportredir.php?a=1&b=%20"));
    ShowParent();
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(link->IsVisited());
    EXPECT_EQ(hooks.beeps, 0);
    EXPECT_EQ(hooks.desktopOffers, QStringList{link->LinkTarget()});
    EXPECT_EQ(sandbox.RecordedArguments(),
              (QStringList{QStringLiteral("--new-window"), link->LinkTarget()}));
}

TEST_F(HyperLinkTest, AFailedOpenBeepsReportsAndClearsVisited) {
    CHyperLink* link = AddLink(QStringLiteral("Mail product feedback"));
    link->SetLinkTarget(QStringLiteral("https://www.tarnwick.example/feedback"));
    ShowParent();
    hooks.desktopOpens = true;
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(link->IsVisited());

    hooks.desktopOpens = false;  // and the sandbox has no text/html handler
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* owner = nullptr;
    int beepsWhenShown = -1;
    QMessageBox::StandardButtons buttons;
    ModalAnswerer answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        owner = box->parentWidget();
        beepsWhenShown = hooks.beeps;
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));

    ASSERT_TRUE(answer.Happened());
    EXPECT_EQ(beepsWhenShown, 1);
    EXPECT_EQ(title, QStringLiteral("zel"));
    EXPECT_EQ(text, desktop::OpenFailureMessage(desktop::OpenResult::NoAssociation) +
                        QStringLiteral("\n\nYou can open the address yourself:\n") +
                        QStringLiteral("https://www.tarnwick.example/feedback"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, QMessageBox::Ok);
    EXPECT_EQ(owner, &parent);
    EXPECT_FALSE(link->IsVisited());
    EXPECT_TRUE(Shows(*link, kLinkColour));
    EXPECT_TRUE(link->isVisible());
}

}  // namespace
