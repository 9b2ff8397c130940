// The form: its items, their places and order, and the window around them.

#include <QGroupBox>
#include <QStringList>

#include "dialog_fixture.h"
#include "product/keyturn_config.h"

namespace {

TEST_F(DialogTest, HoldsTheTwentyFiveItemsOfTheForm) {
    Open();
    const QList<QWidget*> items = dialog().findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(items.size(), 25);
    for (const char* name :
         {"IDC_DATABASE", "IDC_USERNAME", "IDC_CURRENT_PASSWORD", "IDC_NEW_PASSWORD",
          "IDC_REPEAT_PASSWORD", "IDC_DBA_ACCOUNT", "IDC_DBA_PASSWORD", "IDC_LOCK", "IDC_UNLOCK",
          "IDC_PASSWORD_TYPE", "IDOK", "IDCANCEL", "IDC_NEW_PASSWORD_LABEL", "IDC_ADVANCED",
          "IDC_EXPIRE"}) {
        EXPECT_EQ(dialog().findChildren<QWidget*>(QString::fromLatin1(name)).size(), 1) << name;
    }
    QStringList groups;
    for (const QGroupBox* group : dialog().findChildren<QGroupBox*>()) {
        groups << group->title();
    }
    EXPECT_EQ(groups.size(), 2);
    EXPECT_TRUE(groups.contains(QStringLiteral("User Account")));
    EXPECT_TRUE(groups.contains(QStringLiteral("Database Administrator")));
}

TEST_F(DialogTest, PlacesItemsAtTheirConvertedPositions) {
    Open();
    // x * 1.5 and y * 1.625 of the form's dialog units, rounded.
    const struct {
        const char* name;
        QRect pixels;
    } items[] = {
        {"IDC_DATABASE", QRect(75, 29, 285, 23)},
        {"IDC_USERNAME", QRect(21, 67, 339, 22)},
        {"IDC_REPEAT_PASSWORD", QRect(21, 195, 339, 23)},
        {"IDC_DBA_PASSWORD", QRect(21, 345, 339, 22)},
    };
    for (const auto& item : items) {
        EXPECT_EQ(Find(item.name)->geometry(), item.pixels) << item.name;
    }
    EXPECT_EQ(Find("IDC_LOCK")->pos(), QPoint(101, 374));
    EXPECT_EQ(Find("IDC_EXPIRE")->pos(), QPoint(224, 374));
    EXPECT_EQ(Find("IDC_PASSWORD_TYPE")->pos(), QPoint(138, 397));
    EXPECT_EQ(Toggle()->pos(), QPoint(11, 239));
}

TEST_F(DialogTest, TabsThroughTheFieldsInFormOrder) {
    Store("expand", 1);
    Open();
    QStringList order;
    QWidget* widget = Edit("IDC_DATABASE");
    do {
        if (widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
            widget->parentWidget() == &dialog()) {
            order << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != Edit("IDC_DATABASE"));

    // Current Password is disabled in advanced mode; the toggle is never reached.
    EXPECT_EQ(order,
              QStringList({"IDC_DATABASE", "IDC_USERNAME", "IDC_NEW_PASSWORD",
                           "IDC_REPEAT_PASSWORD", "IDC_DBA_ACCOUNT", "IDC_DBA_PASSWORD", "IDC_LOCK",
                           "IDC_UNLOCK", "IDC_PASSWORD_TYPE", "IDOK", "IDCANCEL", "IDC_EXPIRE"}));
}

TEST_F(DialogTest, IsAFixedTopLevelWindowWithCaptionAndIcon) {
    Open();
    EXPECT_TRUE(dialog().isWindow());
    EXPECT_EQ(dialog().parentWidget(), nullptr);
    EXPECT_EQ(dialog().windowTitle(),
              QStringLiteral("Keyturn v") + QLatin1String(product::kVersion));
    EXPECT_EQ(dialog().windowType(), Qt::Window);  // a taskbar entry of its own
    EXPECT_FALSE(dialog().windowIcon().pixmap(32).isNull());
    const Qt::WindowFlags flags = dialog().windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(dialog().minimumSize(), dialog().maximumSize());
    EXPECT_TRUE(Find<QPushButton>("IDOK")->isDefault());
    EXPECT_EQ(Find<QPushButton>("IDOK")->text(), QStringLiteral("Alter User"));
    EXPECT_EQ(Find<QPushButton>("IDCANCEL")->text(), QStringLiteral("Exit"));
}

}  // namespace
