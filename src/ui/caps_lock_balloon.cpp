#include "ui/caps_lock_balloon.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <QWindow>

namespace ui {

namespace {

// The stem: its height, half its width, and how far from the field's left
// edge its tip points (about where the text of a field begins).
constexpr int kStemHeight = 8;
constexpr int kStemHalfWidth = 7;
constexpr int kStemInset = 16;
constexpr int kCornerRadius = 4;
constexpr int kPadding = 8;
constexpr int kIconSize = 16;
constexpr int kTextWidth = 240;

class AccessibleBalloon : public QAccessibleWidget {
public:
    explicit AccessibleBalloon(QWidget* balloon)
        : QAccessibleWidget(balloon, QAccessible::AlertMessage) {}
};

QAccessibleInterface* BalloonFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(CapsLockBalloon::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new AccessibleBalloon(static_cast<QWidget*>(object));
    }
    return nullptr;
}

}  // namespace

CapsLockBalloon::CapsLockBalloon(QWidget& dialog, const QString& title, const QString& text)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus),
      dialog_(dialog) {
    static const bool installed = [] {
        QAccessible::installFactory(&BalloonFactory);
        return true;
    }();
    (void)installed;

    setObjectName(QStringLiteral("CapsLockWarning"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(title);
    setAccessibleName(title);
    setAccessibleDescription(text);
    // A window does not take its parent's font by itself; the balloon speaks
    // in the dialog's.
    setFont(dialog.font());
    setPalette(QToolTip::palette());
    // Only the outline is the window: drawn by the compositor where there is
    // one, cut out of the window where the platform shapes windows instead.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        setAttribute(Qt::WA_TranslucentBackground);
    }

    auto* icon = new QLabel(this);
    icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this)
                        .pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF()));
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("CapsLockWarningTitle"));
    QFont bold = font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* body = new QLabel(text, this);
    body->setObjectName(QStringLiteral("CapsLockWarningText"));
    body->setWordWrap(true);
    body->setFixedWidth(kTextWidth);
    for (QLabel* label : {icon, heading, body}) {
        label->setTextFormat(Qt::PlainText);
        label->setFocusPolicy(Qt::NoFocus);
    }

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(kPadding, kStemHeight + kPadding, kPadding, kPadding);
    layout->setHorizontalSpacing(kPadding / 2 + 2);
    layout->setVerticalSpacing(kPadding / 2);
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addWidget(heading, 0, 1);
    layout->addWidget(body, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CapsLockBalloon::ShowUnder(const QLineEdit& field) {
    const QPoint place = field.mapToGlobal(QPoint(0, field.height()));
    // A Wayland popup stays where it was first shown: it moves by showing anew.
    if (isVisible() && pos() != place) {
        hide();
    }
    move(place);
    if (!isVisible()) {
        // Not a child of the dialog, whose children are its form's items, but
        // placed over it all the same: a Wayland popup needs its parent.
        createWinId();
        windowHandle()->setTransientParent(dialog_.windowHandle());
        show();
        QAccessibleEvent shown(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&shown);
    }
}

QPainterPath CapsLockBalloon::Outline() const {
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0.5, kStemHeight + 0.5, width() - 1, height() - kStemHeight - 1),
                           kCornerRadius, kCornerRadius);
    QPainterPath stem;
    stem.moveTo(kStemInset - kStemHalfWidth, kStemHeight + 1);
    stem.lineTo(kStemInset, 0.5);
    stem.lineTo(kStemInset + kStemHalfWidth, kStemHeight + 1);
    stem.closeSubpath();
    return outline.united(stem);
}

void CapsLockBalloon::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::ToolTipText), 1));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawPath(Outline());
}

void CapsLockBalloon::resizeEvent(QResizeEvent* event) {
    if (!testAttribute(Qt::WA_TranslucentBackground)) {
        setMask(QRegion(Outline().toFillPolygon().toPolygon(), Qt::WindingFill));
    }
    QWidget::resizeEvent(event);
}

}  // namespace ui
