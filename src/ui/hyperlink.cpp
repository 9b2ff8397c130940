#include "ui/hyperlink.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QUrl>

#include "desktop/link_opener.h"
#include "ui/plain_text.h"
#include "ui/template_dialog.h"

namespace {

// The hover ends at the first tick that finds the pointer outside.
constexpr int kHoverPollMs = 100;

}  // namespace

CHyperLink::CHyperLink(QWidget* parent) : QLabel(parent) {
    // A static text control draws its text at the top left unless told otherwise.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    ui::AnnounceClickableStatic(*this, QAccessible::Link);
}

CHyperLink::~CHyperLink() {
    hoverTimer_.stop();
}

CHyperLink::Hooks& CHyperLink::PlatformHooks() {
    static Hooks hooks{
        [](const QString& target) { return QDesktopServices::openUrl(QUrl(target)); },
        [] { QApplication::beep(); },
    };
    return hooks;
}

void CHyperLink::SetLinkTarget(const QString& target) {
    target_ = target;
    setAccessibleDescription(target);
    if (attached_) {
        FitToText();
        setToolTip(target);
    }
}

void CHyperLink::SetUnderlineMode(Underline mode) {
    if (mode == underlineMode_) {
        return;
    }
    if (attached_) {
        setFont(mode == Underline::Always ? underlinedFont_ : plainFont_);
        update();
    }
    underlineMode_ = mode;
}

void CHyperLink::SetVisitedState(bool visited) {
    visited_ = visited;
    if (attached_) {
        update();
    }
}

desktop::OpenResult CHyperLink::OpenLinkTarget(const QString& target) {
    return desktop::OpenTarget(target, PlatformHooks().openWithDesktop,
                               desktop::XdgDirs::FromEnvironment());
}

void CHyperLink::ReportOpenFailure(desktop::OpenResult result) {
    // The application's standard box, with the address, which the user can
    // still open by hand where no program on the system will.
    ui::ShowMessageBox(window(), QMessageBox::Warning, QCoreApplication::applicationName(),
                       desktop::OpenFailureMessage(result) +
                           QStringLiteral("\n\nYou can open the address yourself:\n") + target_);
}

void CHyperLink::FitToText() {
    if (!attached_) {
        return;
    }
    QRect window = geometry();
    const int border = margin();
    const QRect client = contentsRect().adjusted(border, border, -border, -border);

    // Measured with the underlined font so that hovering never needs more room.
    const QFontMetrics metrics(underlinedFont_);
    const int neededWidth = metrics.horizontalAdvance(text()) + window.width() - client.width();
    const int neededHeight = metrics.height() + window.height() - client.height();

    if (alignment() & Qt::AlignVCenter) {
        const int shrink = (window.height() - neededHeight) / 2;
        window.adjust(0, shrink, 0, -shrink);
    } else {
        window.setHeight(neededHeight);
    }
    if (alignment() & Qt::AlignHCenter) {
        const int shrink = (window.width() - neededWidth) / 2;
        window.adjust(shrink, 0, -shrink, 0);
    } else if (alignment() & Qt::AlignRight) {
        window.setLeft(window.left() + window.width() - neededWidth);
    } else {
        window.setWidth(neededWidth);
    }
    setGeometry(window);
}

void CHyperLink::Attach() {
    attached_ = true;
    setMouseTracking(true);
    if (target_.isEmpty()) {
        target_ = text();
        setAccessibleDescription(target_);
    }
    if (text().isEmpty()) {
        setText(target_);
    }
    plainFont_ = font();
    underlinedFont_ = font();
    underlinedFont_.setUnderline(true);
    FitToText();
    setCursor(Qt::PointingHandCursor);
    SetUnderlineMode(Underline::WhileHovering);
    setToolTip(target_);
}

void CHyperLink::Click() {
    hovering_ = false;
    const desktop::OpenResult result = OpenLinkTarget(target_);
    visited_ = desktop::OpenSucceeded(result);
    if (visited_) {
        SetVisitedState(true);
    } else {
        // No repaint here: the link colour comes back with the next one.
        PlatformHooks().beep();
        ReportOpenFailure(result);
    }
}

QColor CHyperLink::TextColour() const {
    if (hovering_) {
        return hoverColour_;
    }
    return visited_ ? visitedColour_ : linkColour_;
}

void CHyperLink::showEvent(QShowEvent* event) {
    if (!attached_) {
        Attach();
    }
    QLabel::showEvent(event);
}

void CHyperLink::paintEvent(QPaintEvent* event) {
    // The colour is decided when the text is drawn, from the state at that moment.
    if (attached_ && palette().color(foregroundRole()) != TextColour()) {
        QPalette colours = palette();
        colours.setColor(foregroundRole(), TextColour());
        setPalette(colours);
    }
    QLabel::paintEvent(event);
}

void CHyperLink::mouseMoveEvent(QMouseEvent* event) {
    if (attached_ && !hovering_) {
        hovering_ = true;
        if (underlineMode_ == Underline::WhileHovering) {
            setFont(underlinedFont_);
        }
        update();
        hoverTimer_.start(kHoverPollMs, this);
    }
    QLabel::mouseMoveEvent(event);
}

void CHyperLink::mousePressEvent(QMouseEvent* event) {
    if (attached_ && event->button() == Qt::LeftButton) {
        Click();
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void CHyperLink::timerEvent(QTimerEvent* event) {
    if (event->timerId() != hoverTimer_.timerId()) {
        QLabel::timerEvent(event);
        return;
    }
    if (contentsRect().contains(mapFromGlobal(QCursor::pos()))) {
        return;
    }
    hovering_ = false;
    hoverTimer_.stop();
    if (underlineMode_ != Underline::Always) {
        setFont(plainFont_);
    }
    update();
}
