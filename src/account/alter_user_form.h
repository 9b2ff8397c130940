#pragma once

#include <cstdint>
#include <string>

namespace account {

// The controls of the main dialog that an Alter User run reads or focuses.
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

// Message box icons, with the values the desktop's message boxes have always had.
enum class MessageIcon : int {
    Warning = 48,
    Information = 64,
};

// What an Alter User run needs of the main dialog, and nothing more.
// Message boxes and the error dialog are modal: they return once the user
// has closed them.
class AlterUserForm {
public:
    virtual ~AlterUserForm() = default;

    virtual std::string GetText(ControlId control) const = 0;
    virtual bool IsChecked(ControlId control) const = 0;
    // The password-type selection: 0 to 3, or -1 when nothing is selected.
    virtual int GetSelection(ControlId control) const = 0;

    virtual bool IsAdvanced() const = 0;
    virtual bool IsOracle7() const = 0;
    virtual void SetOracle7(bool oracle7) = 0;

    virtual void SetFocus(ControlId control) = 0;
    virtual void ShowMessageBox(const std::string& text, const std::string& caption,
                                MessageIcon icon) = 0;
    virtual void ShowDatabaseError(std::int32_t code, const std::string& text) = 0;
};

}  // namespace account
