#include "ui/platform/own_title_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "ui/platform/wayland_connection.h"

namespace ui {

namespace {

constexpr int kButtonSide = 24;
constexpr int kPadding = 6;
constexpr int kOutline = 1;

// A cross, and a round shade under it while the pointer is over it, as
// GNOME's title bars draw their close button.
class CloseButton : public QAbstractButton {
public:
    explicit CloseButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("ownCloseButton"));
        setAccessibleName(QStringLiteral("Close"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        setFixedSize(kButtonSide, kButtonSide);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& colours = palette();
        if (isDown() || underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colours.color(isDown() ? QPalette::Mid : QPalette::Midlight));
            painter.drawEllipse(rect());
        }
        painter.setPen(QPen(colours.color(QPalette::WindowText), 1.5));
        const QRectF cross = QRectF(rect()).adjusted(8, 8, -8, -8);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.bottomLeft(), cross.topRight());
    }
};

// Lies over the whole window; its mask leaves it only the title bar across the
// top and the outline round the edge, so the controls below get every click.
class TitleBar : public QWidget {
public:
    explicit TitleBar(QWidget& window) : QWidget(&window), window_(window) {
        setObjectName(QStringLiteral("ownTitleBar"));
        setAccessibleName(QStringLiteral("Title bar"));

        QFont bold = QApplication::font();
        bold.setBold(true);
        title_ = new QLabel(this);
        title_->setObjectName(QStringLiteral("ownTitle"));
        title_->setFont(bold);
        title_->setAlignment(Qt::AlignCenter);
        title_->setTextFormat(Qt::PlainText);
        // A press on the title moves the window as one beside it does.
        title_->setAttribute(Qt::WA_TransparentForMouseEvents);

        close_ = new CloseButton(this);
        connect(close_, &QAbstractButton::clicked, &window_, &QWidget::close);

        height_ = std::max(QFontMetrics(bold).height(), kButtonSide) + 2 * kPadding;
        window_.installEventFilter(this);
        Fit();
    }

    int Height() const { return height_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_) {
            switch (event->type()) {
                case QEvent::Resize:
                case QEvent::Show:
                case QEvent::WindowTitleChange:
                    Fit();
                    break;
                case QEvent::ActivationChange:
                    title_->setForegroundRole(window_.isActiveWindow() ? QPalette::WindowText
                                                                       : QPalette::PlaceholderText);
                    break;
                default:
                    break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        const QPalette& colours = palette();
        painter.fillRect(QRect(0, 0, width(), height_),
                         colours.color(QPalette::Window).darker(106));
        painter.setPen(colours.color(QPalette::Mid));
        painter.drawLine(0, height_ - 1, width() - 1, height_ - 1);
        painter.drawRect(rect().adjusted(0, 0, -kOutline, -kOutline));
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && window_.windowHandle() != nullptr &&
            window_.windowHandle()->startSystemMove()) {
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
    }

private:
    // Follows the window's size and title, and stays above its controls.
    void Fit() {
        setGeometry(window_.rect());
        const int buttonTop = (height_ - kButtonSide) / 2;
        close_->move(width() - kOutline - kPadding - kButtonSide, buttonTop);
        // The title keeps clear of the button on both sides, so it stays centred.
        const int side = kOutline + 2 * kPadding + kButtonSide;
        const QRect titleArea(side, 0, std::max(0, width() - 2 * side), height_);
        title_->setGeometry(titleArea);
        title_->setText(title_->fontMetrics().elidedText(window_.windowTitle(), Qt::ElideRight,
                                                         titleArea.width()));
        QRegion shape(0, 0, width(), height_);
        shape += QRegion(rect()).subtracted(
            QRegion(rect().adjusted(kOutline, kOutline, -kOutline, -kOutline)));
        setMask(shape);
        raise();
    }

    QWidget& window_;
    QLabel* title_ = nullptr;
    CloseButton* close_ = nullptr;
    int height_ = 0;
};

}  // namespace

bool QtDrawsTitleBars() {
    // Qt asks a compositor that has the decoration manager to draw the title
    // bars, and draws them itself where it has none, unless told to draw none.
    static const bool draws =
        QtWaylandDisplay() != nullptr &&
        qEnvironmentVariableIntValue("QT_WAYLAND_DISABLE_WINDOWDECORATION") == 0 &&
        !WaylandCompositorOffers("zxdg_decoration_manager_v1");
    return draws;
}

int PutTitleBarInsideWhereQtDrawsOne(QWidget& window) {
    return QtDrawsTitleBars() ? PutTitleBarInside(window) : 0;
}

int PutTitleBarInside(QWidget& window) {
    const QList<QWidget*> controls = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Qt frames again a window that keeps any hint of a title or its buttons.
    window.setWindowFlags((window.windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
    auto* bar = new TitleBar(window);
    const int room = bar->Height();
    if (window.layout() != nullptr) {
        QMargins margins = window.contentsMargins();
        margins.setTop(margins.top() + room);
        window.setContentsMargins(margins);
        return room;
    }
    for (QWidget* control : controls) {
        if (!control->isWindow()) {
            control->move(control->x(), control->y() + room);
        }
    }
    if (window.minimumHeight() == window.maximumHeight()) {
        window.setFixedHeight(window.height() + room);
    }
    return room;
}

}  // namespace ui
