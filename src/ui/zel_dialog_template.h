#pragma once

#include <optional>
#include <type_traits>
#include <variant>

// The items name the dialog's members by pointer, which needs no more than the dialog's
// name: the form stays below the dialog that is built from it.
class CZelDlg;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {

// The main dialog's controls that a label names, by the ids the form has always had.
enum ControlId : int {
    IDC_USERNAME = 1000,
    IDC_CURRENT_PASSWORD = 1001,
    IDC_NEW_PASSWORD = 1002,
    IDC_REPEAT_PASSWORD = 1003,
    IDC_DATABASE = 1004,
    IDC_DBA_ACCOUNT = 1005,
    IDC_DBA_PASSWORD = 1006,
    IDC_LOCK = 1008,
    IDC_UNLOCK = 1009,
    IDC_PASSWORD_TYPE = 1015,
    IDC_EXPIRE = 1021,
};

enum class ItemKind {
    Edit,
    PasswordEdit,
    RadioButton,
    CheckBox,
    ComboBox,
    PushButton,
    DefaultPushButton,
    Label,
    GroupBox,
};

// The main dialog's member that holds an item, typed as the item's widget.
using DialogMember = std::variant<std::monostate, QLineEdit * CZelDlg::*, QRadioButton * CZelDlg::*,
                                  QCheckBox * CZelDlg::*, QComboBox * CZelDlg::*,
                                  QPushButton * CZelDlg::*, QLabel * CZelDlg::*>;

struct DialogUnits {
    int x, y, width, height;
};

// One item of the main dialog's form: the one place that says what the item is,
// which member holds it, its control id, and, for a label, which control it names.
struct DialogItem {
    const char* name;
    ItemKind kind;
    const char* text = "";
    DialogUnits rect;
    DialogMember member = std::monostate();
    std::optional<ControlId> control = std::nullopt;
    // A label's buddy: the control it names, for assistive technology.
    std::optional<ControlId> buddy = std::nullopt;
};

// Calls `act` with the item's member if it has one.
template <typename Act>
void VisitMember(const DialogItem& item, Act&& act) {
    std::visit(
        [&](auto member) {
            if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
                act(member);
            }
        },
        item.member);
}

inline constexpr const char* kPasswordTypes[] = {
    "Regular Password",
    "Hash Value",
    "Identified Externally",
    "Identified Globally",
};

}  // namespace ui
