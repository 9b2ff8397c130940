#pragma once

#include <QDialog>
#include <QIcon>
#include <QSize>
#include <memory>
#include <span>

#include "account/alter_user_report.h"
#include "account/alter_user_request.h"
#include "db/database_session.h"
#include "desktop/settings_store.h"
#include "ui/zel_dialog_template.h"

class QAction;

// The main dialog: the form of one account change at a time. In simple mode
// a user changes his own password; in advanced mode an administrator signs
// in and changes another user's account. The dialog stays open after every
// run, and every way of closing it saves the remembered values in settings.
class CZelDlg : public QDialog, public account::Reporter {
    Q_OBJECT

public:
    // settings outlives the dialog.
    explicit CZelDlg(desktop::SettingsStore& settings);
    ~CZelDlg() override;

    // Runs the dialog modally; initialisation happens as it is first shown.
    int DoModal();

    bool IsAdvanced() const { return advanced_; }
    // Presents one report of a run: a warning or the success in a message box, the
    // focus then moved to the field a warning names; a database error in the error
    // dialog. Returns once the box or dialog is closed.
    void Deliver(const account::Report& report) override;

    void setVisible(bool visible) override;
    // Every way of closing ends here: Exit, Escape and the window's close.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void DoDataExchange();
    void OnInitDialog();
    void OnOK();
    void AlterUser(account::AlterUserRequest& request);
    void OnCancel();
    void OnAboutBox();

    void SetSimpleMode();
    void SetAdvancedMode();
    void OnAdvancedClicked();
    void OnPasswordTypeChanged();
    void PlaceButtons(int top);
    void EnableAdministratorControls(bool enabled);
    void SetNewPasswordMasked(bool masked);

    // Gives the window this client area, keeping its top-left corner.
    void ResizeWindow(QSize client);
    void ShowOnlyWhatTheWindowHolds();
    // The keyboard's way to the mode toggle: a context-menu entry and its shortcut.
    void AddModeAction();
    QLineEdit* Edit(account::Field field) const;

    // The form's items, each with the member DoDataExchange binds it to.
    static std::span<const ui::DialogItem> Items();

    // Owned by the dialog as children.
    QLabel* newPasswordLabel_ = nullptr;
    QComboBox* passwordType_ = nullptr;
    QPushButton* exit_ = nullptr;
    QPushButton* alterUser_ = nullptr;
    QLabel* advancedToggle_ = nullptr;
    QRadioButton* lock_ = nullptr;
    QRadioButton* unlock_ = nullptr;
    QLineEdit* repeatPassword_ = nullptr;
    QLineEdit* newPassword_ = nullptr;
    QLineEdit* dbaPassword_ = nullptr;
    QLineEdit* dbaAccount_ = nullptr;
    QLineEdit* database_ = nullptr;
    QLineEdit* currentPassword_ = nullptr;
    QLineEdit* username_ = nullptr;
    QCheckBox* expire_ = nullptr;
    QIcon icon_;

    desktop::SettingsStore& settings_;
    // The window's outer size on the desktop the form was drawn for.
    QSize outerSize_;
    // Where the window draws its own title bar, the form lies this far below
    // the window's top.
    int clientTop_ = 0;
    QAction* modeAction_ = nullptr;
    bool initialised_ = false;
    bool toggleDoubleClicked_ = false;

    // The dialog's one connection for its whole life, attached anew for each run.
    std::unique_ptr<db::DatabaseSession> connection_;
    bool advanced_ = false;
    // What the last administrator run's version probe found; each run probes anew.
    bool oracle7_ = false;
};
