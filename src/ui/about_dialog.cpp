#include "ui/about_dialog.h"

#include "product/keyturn_config.h"
#include "product/link_addresses.h"
#include "ui/rendered_icon.h"
#include "ui/template_dialog.h"
#include "ui_about.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), form_(std::make_unique<Ui::CAboutDlg>()) {
    ui::UseFormFont(*this);
    form_->setupUi(this);
    form_->versionText->setText(QStringLiteral("Version ") +
                                QString::fromLatin1(product::kVersion));
    ui::ShowTemplateIcon(*form_->appIcon, ui::RenderedIcon(QStringLiteral("keyturn")));
    ui::FixTemplateDialog(*this);
}

CAboutDlg::~CAboutDlg() = default;

int CAboutDlg::DoModal() {
    return exec();
}

void CAboutDlg::showEvent(QShowEvent* event) {
    // The links were attached as they were shown, taking their texts as targets
    // and sizing themselves to those texts; only now do they get their addresses,
    // so the visible texts stay the form's.
    if (!initialised_) {
        initialised_ = true;
        form_->IDC_COPYRIGHT_LINK->SetLinkTarget(
            QString::fromStdString(product::HomePageAddress()));
        form_->IDC_FEEDBACK_LINK->SetLinkTarget(
            QString::fromStdString(product::FeedbackMailAddress()));
    }
    QDialog::showEvent(event);
}
