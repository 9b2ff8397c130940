#include "ui/zel_dialog_template.h"

#include <array>

#include "ui/zel_dialog.h"

std::span<const ui::DialogItem> CZelDlg::Items() {
    using enum ui::ItemKind;
    using enum ui::ControlId;

    // In creation order, which is also the tab order. The combo box's height is that
    // of its opened list; closed, it takes the style's own height.
    // clang-format off
    static constexpr std::array<ui::DialogItem, 25> kItems{{
        {.name = "IDC_DATABASE", .kind = Edit, .rect = {50, 18, 190, 14},
         .member = &CZelDlg::database_, .control = IDC_DATABASE},
        {.name = "IDC_USERNAME", .kind = Edit, .rect = {14, 41, 226, 14},
         .member = &CZelDlg::username_, .control = IDC_USERNAME},
        {.name = "IDC_CURRENT_PASSWORD", .kind = PasswordEdit, .rect = {14, 68, 226, 14},
         .member = &CZelDlg::currentPassword_, .control = IDC_CURRENT_PASSWORD},
        {.name = "IDC_NEW_PASSWORD", .kind = PasswordEdit, .rect = {14, 94, 226, 14},
         .member = &CZelDlg::newPassword_, .control = IDC_NEW_PASSWORD},
        {.name = "IDC_REPEAT_PASSWORD", .kind = PasswordEdit, .rect = {14, 120, 226, 14},
         .member = &CZelDlg::repeatPassword_, .control = IDC_REPEAT_PASSWORD},
        {.name = "IDC_DBA_ACCOUNT", .kind = Edit, .rect = {14, 184, 226, 14},
         .member = &CZelDlg::dbaAccount_, .control = IDC_DBA_ACCOUNT},
        {.name = "IDC_DBA_PASSWORD", .kind = PasswordEdit, .rect = {14, 212, 226, 14},
         .member = &CZelDlg::dbaPassword_, .control = IDC_DBA_PASSWORD},
        {.name = "IDC_LOCK", .kind = RadioButton, .text = "Lock", .rect = {67, 230, 32, 10},
         .member = &CZelDlg::lock_, .control = IDC_LOCK},
        {.name = "IDC_UNLOCK", .kind = RadioButton, .text = "Unlock", .rect = {107, 230, 39, 10},
         .member = &CZelDlg::unlock_, .control = IDC_UNLOCK},
        {.name = "IDC_PASSWORD_TYPE", .kind = ComboBox, .rect = {92, 244, 147, 72},
         .member = &CZelDlg::passwordType_, .control = IDC_PASSWORD_TYPE},
        {.name = "IDOK", .kind = DefaultPushButton, .text = "Alter User",
         .rect = {107, 267, 65, 14}, .member = &CZelDlg::alterUser_},
        {.name = "IDCANCEL", .kind = PushButton, .text = "Exit", .rect = {177, 267, 65, 14},
         .member = &CZelDlg::exit_},
        {.name = "IDC_STATIC", .kind = Label, .text = "Username", .rect = {14, 31, 33, 8},
         .buddy = IDC_USERNAME},
        {.name = "IDC_STATIC", .kind = Label, .text = "Current Password",
         .rect = {14, 58, 56, 8}, .buddy = IDC_CURRENT_PASSWORD},
        {.name = "IDC_NEW_PASSWORD_LABEL", .kind = Label, .text = "New Password",
         .rect = {14, 84, 225, 8}, .member = &CZelDlg::newPasswordLabel_,
         .buddy = IDC_NEW_PASSWORD},
        {.name = "IDC_STATIC", .kind = Label, .text = "Repeat New Password",
         .rect = {14, 110, 74, 8}, .buddy = IDC_REPEAT_PASSWORD},
        {.name = "IDC_STATIC", .kind = Label, .text = "Database", .rect = {14, 19, 32, 8},
         .buddy = IDC_DATABASE},
        {.name = "IDC_STATIC", .kind = Label, .text = "Dba Account", .rect = {14, 174, 43, 8},
         .buddy = IDC_DBA_ACCOUNT},
        {.name = "IDC_STATIC", .kind = Label, .text = "Dba Password", .rect = {14, 201, 47, 8},
         .buddy = IDC_DBA_PASSWORD},
        {.name = "IDC_STATIC", .kind = Label, .text = "User Account: ", .rect = {14, 230, 48, 8}},
        {.name = "IDC_STATIC", .kind = GroupBox, .text = "Database Administrator",
         .rect = {7, 163, 241, 100}},
        {.name = "IDC_STATIC", .kind = GroupBox, .text = "User Account", .rect = {7, 7, 239, 133}},
        {.name = "IDC_ADVANCED", .kind = Label, .text = "Advanced >>", .rect = {7, 147, 44, 8},
         .member = &CZelDlg::advancedToggle_},
        {.name = "IDC_STATIC", .kind = Label, .text = "User's Password Type",
         .rect = {14, 247, 71, 8}, .buddy = IDC_PASSWORD_TYPE},
        {.name = "IDC_EXPIRE", .kind = CheckBox, .text = "Expire Password",
         .rect = {149, 230, 68, 10}, .member = &CZelDlg::expire_, .control = IDC_EXPIRE},
    }};
    // clang-format on
    return kItems;
}
