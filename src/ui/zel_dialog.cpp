#include "ui/zel_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "account/alter_user_run.h"
#include "base/secret_text.h"
#include "db/otl_connect.h"
#include "product/keyturn_config.h"
#include "ui/about_dialog.h"
#include "ui/alias_completer.h"
#include "ui/caps_lock_warning.h"
#include "ui/dialog_units.h"
#include "ui/error_code_window.h"
#include "ui/group_box_style.h"
#include "ui/password_edit.h"
#include "ui/plain_text.h"
#include "ui/platform/own_title_bar.h"
#include "ui/rendered_icon.h"
#include "ui/template_dialog.h"
#include "ui/typing_limit.h"
#include "ui/zel_dialog_template.h"

using ui::ControlId;

namespace {

constexpr int kTypingLimit = 30;
// Hash values, certificate names and directory names run longer than any typed
// password; pasted, they are taken up to Oracle's own limit for them.
constexpr int kLongValueLimit = 1024;

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The field's text as the run takes it. The UTF-8 conversion is a copy of a field that
// may hold a password; it is kept on locked pages and wiped once copied into the
// request's own string.
void ReadText(const QLineEdit& edit, std::string& into) {
    QByteArray bytes = edit.text().toUtf8();
    const auto size = static_cast<std::size_t>(bytes.size());
    base::LockPages(bytes.constData(), size);
    const base::ScopedWipe wipe(bytes.data(), size);
    base::AssignSecret(into, std::string_view(bytes.constData(), size));
}

QWidget* CreateItem(const ui::DialogItem& item, QWidget* parent) {
    const QString text = QString::fromLatin1(item.text);
    switch (item.kind) {
        case ui::ItemKind::Edit:
            return new QLineEdit(parent);
        case ui::ItemKind::PasswordEdit:
            return new ui::PasswordEdit(parent);
        // Radio buttons and check boxes are their own labels.
        case ui::ItemKind::RadioButton: {
            auto* button = new QRadioButton(text, parent);
            button->setAccessibleName(text);
            return button;
        }
        case ui::ItemKind::CheckBox: {
            auto* box = new QCheckBox(text, parent);
            box->setAccessibleName(text);
            return box;
        }
        case ui::ItemKind::ComboBox: {
            auto* combo = new QComboBox(parent);
            for (const char* entry : ui::kPasswordTypes) {
                combo->addItem(QString::fromLatin1(entry));
            }
            return combo;
        }
        case ui::ItemKind::PushButton:
        case ui::ItemKind::DefaultPushButton: {
            auto* button = new QPushButton(text, parent);
            button->setDefault(item.kind == ui::ItemKind::DefaultPushButton);
            return button;
        }
        case ui::ItemKind::Label:
            return new QLabel(text, parent);
        case ui::ItemKind::GroupBox: {
            auto* group = new QGroupBox(text, parent);
            // Group boxes are drawn behind the controls they frame and never
            // take their clicks.
            group->setAttribute(Qt::WA_TransparentForMouseEvents);
            group->setFocusPolicy(Qt::NoFocus);
            return group;
        }
    }
    return nullptr;
}

// Static texts and check boxes take at least the width their text needs in
// the toolkit's font, which may be wider than the form's, so none is cut off.
QRect ItemGeometry(const ui::DialogItem& item, const QWidget& widget) {
    QRect rect =
        ui::DialogUnitsToPixels(item.rect.x, item.rect.y, item.rect.width, item.rect.height);
    switch (item.kind) {
        case ui::ItemKind::Label:
        case ui::ItemKind::RadioButton:
        case ui::ItemKind::CheckBox:
            rect.setWidth(std::max(rect.width(), widget.sizeHint().width()));
            break;
        case ui::ItemKind::ComboBox:
            rect.setHeight(widget.sizeHint().height());
            break;
        default:
            break;
    }
    return rect;
}

}  // namespace

CZelDlg::CZelDlg(desktop::SettingsStore& settings)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      settings_(settings),
      connection_(std::make_unique<db::otl_connect>()) {
    setObjectName(QStringLiteral("CZelDlg"));
    setWindowTitle(QStringLiteral("Keyturn v") + QString::fromLatin1(product::kVersion));
    ui::UseFormFont(*this);
    CreateControls();
    DoDataExchange();
    icon_ = ui::RenderedIcon(QStringLiteral("keyturn"));
}

CZelDlg::~CZelDlg() = default;

// Each label is the buddy of the field it names, which takes the label's text as
// the name a screen reader announces.
void CZelDlg::CreateControls() {
    std::map<ControlId, QWidget*> controls;
    std::vector<std::pair<QLabel*, ControlId>> labels;
    QWidget* previous = nullptr;
    for (const ui::DialogItem& item : Items()) {
        QWidget* widget = CreateItem(item, this);
        widget->setObjectName(QString::fromLatin1(item.name));
        widget->setGeometry(ItemGeometry(item, *widget));
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (previous != nullptr) {
                QWidget::setTabOrder(previous, widget);
            }
            previous = widget;
        }
        if (item.control) {
            controls.emplace(*item.control, widget);
        }
        if (item.buddy) {
            labels.emplace_back(qobject_cast<QLabel*>(widget), *item.buddy);
        }
    }
    for (const auto& [label, field] : labels) {
        ui::LabelField(*label, *controls.at(field));
    }
    for (QGroupBox* group : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        group->lower();
    }
    ui::PutGroupTitlesOnFrames(*this);
}

void CZelDlg::DoDataExchange() {
    for (const ui::DialogItem& item : Items()) {
        ui::VisitMember(item, [&]<typename T>(T* CZelDlg::*member) {
            this->*member =
                findChild<T*>(QString::fromLatin1(item.name), Qt::FindDirectChildrenOnly);
            Q_ASSERT(this->*member != nullptr);
        });
    }

    // The toggle changes its text; it keeps room for the wider one.
    const QFontMetrics metrics = advancedToggle_->fontMetrics();
    advancedToggle_->resize(std::max({advancedToggle_->width(),
                                      metrics.horizontalAdvance(QStringLiteral("Advanced >>")),
                                      metrics.horizontalAdvance(QStringLiteral("<< Simple"))}),
                            advancedToggle_->height());
    advancedToggle_->setFocusPolicy(Qt::NoFocus);
    advancedToggle_->installEventFilter(this);
    ui::AnnounceClickableStatic(*advancedToggle_, QAccessible::Button);

    connect(alterUser_, &QPushButton::clicked, this, &CZelDlg::OnOK);
    connect(exit_, &QPushButton::clicked, this, &CZelDlg::reject);
    connect(passwordType_, &QComboBox::activated, this, &CZelDlg::OnPasswordTypeChanged);
}

int CZelDlg::DoModal() {
    return exec();
}

void CZelDlg::setVisible(bool visible) {
    if (visible && !initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CZelDlg::OnInitDialog() {
    // Linux window menus take no items from programs; the about item sits
    // in the dialog's own context menu instead, after the window's Close.
    auto* close = new QAction(tr("&Close"), this);
    connect(close, &QAction::triggered, this, &CZelDlg::close);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    auto* about = new QAction(QStringLiteral("&About Keyturn..."), this);
    about->setObjectName(QStringLiteral("IDM_ABOUTBOX"));
    connect(about, &QAction::triggered, this, &CZelDlg::OnAboutBox);
    addActions({close, separator, about});
    setContextMenuPolicy(Qt::ActionsContextMenu);
    AddModeAction();

    setWindowIcon(icon_);
    clientTop_ = ui::PutTitleBarInsideWhereQtDrawsOne(*this);

    advanced_ = false;
    SetAdvancedMode();

    const QRect screen =
        (this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen())
            ->availableGeometry();
    move(screen.center() - QPoint(outerSize_.width() / 2, outerSize_.height() / 2));

    if (!settings_.Expanded()) {
        SetSimpleMode();
    }

    for (QLineEdit* edit : {username_, currentPassword_, dbaAccount_, dbaPassword_}) {
        ui::TypingLimit::Apply(edit, kTypingLimit);
    }
    const auto newValueLimit = [this] {
        return advanced_ && account::PasswordTypeOfSelection(passwordType_->currentIndex()) !=
                                account::PasswordType::RegularPassword
                   ? kLongValueLimit
                   : kTypingLimit;
    };
    for (QLineEdit* edit : {newPassword_, repeatPassword_}) {
        ui::TypingLimit::Apply(edit, kTypingLimit, newValueLimit);
    }

    ui::AliasCompleter::Attach(database_);
    ui::CapsLockWarning::Attach(*this,
                                {currentPassword_, newPassword_, repeatPassword_, dbaPassword_});

    passwordType_->setCurrentIndex(0);
    unlock_->setChecked(true);

    const QString database = settings_.Database();
    if (!database.isEmpty()) {
        database_->setText(database);
        username_->setFocus();
    } else {
        database_->setFocus();
    }
}

void CZelDlg::OnAboutBox() {
    CAboutDlg about(this);
    (void)about.DoModal();
}

// The Database field first, then the rest as the run takes them: the six texts in the
// order the checks read them.
void CZelDlg::OnOK() {
    account::AlterUserRequest request;
    ReadText(*database_, request.Database);
    AlterUser(request);
}

void CZelDlg::AlterUser(account::AlterUserRequest& request) {
    ReadText(*username_, request.Username);
    ReadText(*currentPassword_, request.CurrentPassword);
    ReadText(*dbaAccount_, request.DbaAccount);
    ReadText(*dbaPassword_, request.DbaPassword);
    ReadText(*newPassword_, request.NewValue);
    ReadText(*repeatPassword_, request.RepeatValue);
    request.Advanced = advanced_;
    request.PasswordType = account::PasswordTypeOfSelection(passwordType_->currentIndex());
    request.Lock = unlock_->isChecked() ? account::LockChoice::Unlock : account::LockChoice::Lock;
    request.Expire = expire_->isChecked();
    const account::AlterUserOutcome outcome = account::RunAlterUser(request, *connection_, *this);
    if (outcome.oracle7) {
        oracle7_ = *outcome.oracle7;
    }
}

void CZelDlg::reject() {
    OnCancel();
}

void CZelDlg::OnCancel() {
    settings_.SetExpanded(advanced_);
    const QString dbaAccount = dbaAccount_->text();
    const QString database = database_->text();
    if (!dbaAccount.isEmpty()) {
        settings_.SetDbaAccount(dbaAccount);
    }
    if (!database.isEmpty()) {
        settings_.SetDatabase(database);
    }
    QDialog::reject();
}

QLineEdit* CZelDlg::Edit(account::Field field) const {
    switch (field) {
        case account::Field::Username:
            return username_;
        case account::Field::CurrentPassword:
            return currentPassword_;
        case account::Field::NewValue:
            return newPassword_;
        case account::Field::RepeatValue:
            return repeatPassword_;
        case account::Field::DbaAccount:
            return dbaAccount_;
        case account::Field::DbaPassword:
            break;
    }
    return dbaPassword_;
}

void CZelDlg::Deliver(const account::Report& report) {
    if (report.kind == account::Report::Kind::DatabaseError) {
        // Owned by this dialog, as the desktop makes the main window the owner of
        // a dialog given none: it opens centred over the form, not over the screen,
        // and carries the program's icon.
        CTWKErrorCodeWindow window(this);
        window.SetOracleError(report.code, FromUtf8(report.text));
        (void)window.DoModal();
        return;
    }
    ui::ShowMessageBox(this,
                       report.kind == account::Report::Kind::Warning ? QMessageBox::Warning
                                                                     : QMessageBox::Information,
                       QStringLiteral("Keyturn"), FromUtf8(report.text));
    if (report.focus) {
        Edit(*report.focus)->setFocus();
    }
}
