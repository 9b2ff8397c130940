#include "ui/error_code_window.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>

#include "product/link_addresses.h"
#include "ui/plain_text.h"
#include "ui/rendered_icon.h"
#include "ui/template_dialog.h"
#include "ui_oracle_error.h"

namespace {

// The window manager's frame around a dialog that is about to be mapped: its
// own where the platform knows it already, otherwise its owner's.
int FrameHeight(const QWidget& dialog) {
    for (const QWidget* window = &dialog; window != nullptr;
         window = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr) {
        const int frame = window->frameGeometry().height() - window->height();
        if (frame > 0) {
            return frame;
        }
    }
    return 0;
}

}  // namespace

CTWKErrorCodeWindow::CTWKErrorCodeWindow(QWidget* parent)
    : QDialog(parent), form_(std::make_unique<Ui::CTWKErrorCodeWindow>()) {
    ui::UseFormFont(*this);
    form_->setupUi(this);
    ui::ShowTemplateIcon(*form_->errorIcon, ui::RenderedIcon(QStringLiteral("oracle_error")));
    ui::FixTemplateDialog(*this);
    form_->IDC_ERROR_CODE->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* copy = new QAction(this);
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &CTWKErrorCodeWindow::CopyMessage);
    addAction(copy);
}

CTWKErrorCodeWindow::~CTWKErrorCodeWindow() = default;

void CTWKErrorCodeWindow::SetOracleError(std::int32_t code, const QString& text) {
    errorText_ = text;
    ShowTextWrappedAt(form_->IDC_ERROR_CODE->width());
    // Read out as given, without the line breaks the dialog adds.
    form_->IDC_ERROR_CODE->setAccessibleName(text);
    form_->IDC_ERROR_LINK->SetLinkTarget(QString::fromStdString(product::ErrorPageAddress(code)));
}

int CTWKErrorCodeWindow::DoModal() {
    return exec();
}

void CTWKErrorCodeWindow::showEvent(QShowEvent* event) {
    // Sized before the dialog places itself over its owner.
    if (!fitted_) {
        fitted_ = true;
        FitToText();
    }
    QDialog::showEvent(event);
}

void CTWKErrorCodeWindow::ShowTextWrappedAt(int width) {
    QLabel& label = *form_->IDC_ERROR_CODE;
    shownText_ = ui::WrappedText(errorText_, QFontMetricsF(label.font()), width);
    ui::SetPlainText(label, shownText_.Shown());
}

// The text area keeps the form's size for a text that fits it, so a short
// error looks as it always has. A longer text makes the area, its group and
// the dialog taller, moving the link and OK down with them, until the dialog
// fills the screen's height; beyond that, and for a word too wide to wrap,
// the text scrolls.
void CTWKErrorCodeWindow::FitToText() {
    QLabel& text = *form_->IDC_ERROR_CODE;
    const QRect area = text.geometry();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int contentWidth = std::max(area.width(), shownText_.Width());
    const bool tooWide = contentWidth > area.width();
    const int needed = text.heightForWidth(contentWidth) + (tooWide ? scrollBar : 0);

    const QWidget& owner = parentWidget() != nullptr ? *parentWidget()->window() : *this;
    const int screenRoom =
        owner.screen()->availableGeometry().height() - FrameHeight(*this) - height();
    const int grow = std::clamp(needed - area.height(), 0, std::max(screenRoom, 0));
    if (grow > 0) {
        QWidget& group = *form_->errorGroup;
        group.resize(group.width(), group.height() + grow);
        for (QWidget* below :
             {static_cast<QWidget*>(form_->IDC_ERROR_LINK), static_cast<QWidget*>(form_->IDOK)}) {
            below->move(below->x(), below->y() + grow);
        }
        setFixedSize(width(), height() + grow);
    }

    const QRect shown(area.topLeft(), QSize(area.width(), area.height() + grow));
    if (!tooWide && needed <= shown.height()) {
        text.setGeometry(shown);
        return;
    }
    // The lines give room to a vertical scroll bar, and Qt breaks none wider
    // than the area at a place of its own.
    if (needed > shown.height()) {
        ShowTextWrappedAt(area.width() - scrollBar);
    }
    text.setMinimumWidth(shownText_.Width());
    auto* scrolling = new QScrollArea(this);
    scrolling->setObjectName(QStringLiteral("errorTextArea"));
    scrolling->setFrameShape(QFrame::NoFrame);
    scrolling->setFocusPolicy(Qt::StrongFocus);
    scrolling->setWidgetResizable(true);
    scrolling->setGeometry(shown);
    scrolling->setWidget(&text);
    // The text stays on the dialog's own background, as it is without scrolling.
    scrolling->viewport()->setAutoFillBackground(false);
    text.setAutoFillBackground(false);
    scrolling->show();
}

void CTWKErrorCodeWindow::CopyMessage() const {
    const QLabel& text = *form_->IDC_ERROR_CODE;
    QString copied;
    if (text.hasSelectedText()) {
        copied = shownText_.TextOf(text.selectionStart(), text.selectedText().size());
    } else {
        // Laid out as a desktop message box copies itself, for pasting into a ticket.
        const QString rule = QStringLiteral("---------------------------\n");
        copied = rule + windowTitle() + u'\n' + rule + form_->errorGroup->title() + u'\n' +
                 errorText_ + u'\n' + rule + form_->IDOK->text() + u'\n' + rule;
    }
    QGuiApplication::clipboard()->setText(copied);
}
