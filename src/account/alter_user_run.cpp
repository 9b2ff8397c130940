#include "account/alter_user_run.h"

#include "account/alter_user_checks.h"
#include "account/compose_alter_user.h"
#include "account/read_alter_user_request.h"
#include "account/version_probe.h"
#include "db/database_error.h"

namespace account {
namespace {

const std::string kCaption = "Keyturn";

void Inform(AlterUserForm& form, const std::string& text) {
    form.ShowMessageBox(text, kCaption, MessageIcon::Information);
}

// Each run attaches anew, so the connection must be free again however the run ends.
class DetachWhenDone {
public:
    explicit DetachWhenDone(db::DatabaseSession& session) : session_(session) {}
    ~DetachWhenDone() { session_.DetachServer(); }
    DetachWhenDone(const DetachWhenDone&) = delete;
    DetachWhenDone& operator=(const DetachWhenDone&) = delete;

private:
    db::DatabaseSession& session_;
};

// Signs in as the administrator; false when the sign-in failed and has been reported.
// A sign-in that succeeds with a warning counts as failed: the administrator should
// see the warning before anything is changed.
bool SignInAsAdministrator(AlterUserForm& form, db::DatabaseSession& session,
                           const AlterUserRequest& request) {
    try {
        session.BeginSession(request.DbaAccount, request.DbaPassword);
    } catch (const db::DatabaseError& error) {
        form.ShowDatabaseError(error.code,
                               "Dba Connection failed with following error:\n" + error.text);
        return false;
    }
    return true;
}

void ChangeAccount(AlterUserForm& form, db::DatabaseSession& session,
                   const AlterUserRequest& request) {
    const bool oracle7 = ProbeOracle7(form, session);
    if (oracle7 && request.NewValue.empty()) {
        form.ShowMessageBox(std::string("Oracle 7 databases do not offer to ") +
                                (request.Unlock ? "unlock" : "lock") +
                                " accounts.Please specify a password",
                            kCaption, MessageIcon::Warning);
        return;
    }
    const ComposedAlterUser composed = ComposeAlterUser(request, oracle7);
    session.ExecuteStatement(composed.statement);
    Inform(form, composed.message);
}

}  // namespace

void RunAlterUser(AlterUserForm& form, db::DatabaseSession& session) {
    DetachWhenDone detach(session);
    try {
        session.AttachServer(form.GetText(IDC_DATABASE));
        AlterUser(form, session);
    } catch (const db::DatabaseError& error) {
        form.ShowDatabaseError(error.code, error.text);
    }
}

void AlterUser(AlterUserForm& form, db::DatabaseSession& session) {
    const AlterUserRequest request = ReadAlterUserRequest(form);
    if (const auto refusal = FirstRefusal(request)) {
        form.ShowMessageBox(refusal->text, kCaption, MessageIcon::Warning);
        form.SetFocus(refusal->control);
        return;
    }
    if (!request.Advanced) {
        session.ChangePassword(request.Username, request.CurrentPassword, request.NewValue);
        Inform(form, "Password successfully changed");
    } else {
        if (!SignInAsAdministrator(form, session, request)) {
            // A session begun with a warning is left for the detach to drop.
            return;
        }
        ChangeAccount(form, session, request);
    }
    if (session.SignedIn()) {
        session.EndSession();
    }
}

}  // namespace account
