#pragma once

// A main dialog without a window, for running whole Alter User requests over
// a real connection: the fields are set by the caller, and what the run shows
// is kept for reading back.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "account/alter_user_form.h"

namespace db::sim {

class ScriptedForm : public account::AlterUserForm {
public:
    struct Shown {
        std::string kind;  // "warn", "inform" or "error"
        std::int32_t code = 0;
        std::string text;
    };

    std::map<account::ControlId, std::string> texts;
    bool advanced = false;
    int passwordType = 0;
    bool unlock = true;
    bool expire = false;
    bool oracle7 = false;
    std::vector<Shown> shown;

    std::string GetText(account::ControlId control) const override {
        auto it = texts.find(control);
        return it == texts.end() ? std::string() : it->second;
    }
    bool IsChecked(account::ControlId control) const override {
        switch (control) {
            case account::IDC_UNLOCK:
                return unlock;
            case account::IDC_LOCK:
                return !unlock;
            case account::IDC_EXPIRE:
                return expire;
            default:
                return false;
        }
    }
    int GetSelection(account::ControlId) const override { return passwordType; }
    bool IsAdvanced() const override { return advanced; }
    bool IsOracle7() const override { return oracle7; }
    void SetOracle7(bool value) override { oracle7 = value; }
    void SetFocus(account::ControlId) override {}
    void ShowMessageBox(const std::string& text, const std::string&,
                        account::MessageIcon icon) override {
        shown.push_back({icon == account::MessageIcon::Warning ? "warn" : "inform", 0, text});
    }
    void ShowDatabaseError(std::int32_t code, const std::string& text) override {
        shown.push_back({"error", code, text});
    }
};

// The fields of a user's own password change.
inline ScriptedForm OwnPasswordChange(const std::string& database, const std::string& user,
                                      const std::string& current, const std::string& next) {
    ScriptedForm form;
    form.texts = {{account::IDC_DATABASE, database},
                  {account::IDC_USERNAME, user},
                  {account::IDC_CURRENT_PASSWORD, current},
                  {account::IDC_NEW_PASSWORD, next},
                  {account::IDC_REPEAT_PASSWORD, next}};
    return form;
}

// The fields of an administrator's change; the value goes in both new-value fields.
inline ScriptedForm AdministratorChange(const std::string& database, const std::string& dba,
                                        const std::string& dbaPassword, const std::string& user,
                                        int passwordType, const std::string& value) {
    ScriptedForm form;
    form.advanced = true;
    form.passwordType = passwordType;
    form.texts = {{account::IDC_DATABASE, database},  {account::IDC_USERNAME, user},
                  {account::IDC_DBA_ACCOUNT, dba},    {account::IDC_DBA_PASSWORD, dbaPassword},
                  {account::IDC_NEW_PASSWORD, value}, {account::IDC_REPEAT_PASSWORD, value}};
    return form;
}

}  // namespace db::sim
