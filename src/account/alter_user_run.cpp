#include "account/alter_user_run.h"

#include "account/account_status.h"
#include "account/alter_user_checks.h"
#include "account/compose_alter_user.h"
#include "account/version_probe.h"
#include "base/secret_text.h"
#include "db/database_error.h"

namespace account {
namespace {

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

// The texts of a run that carry a password, or a value that may be one.
class WipeSecretsWhenDone {
public:
    WipeSecretsWhenDone(AlterUserRequest& request, ComposedAlterUser& composed)
        : request_(request), composed_(composed) {}
    ~WipeSecretsWhenDone() {
        WipeSecrets(request_);
        base::WipeText(composed_.statement);
    }
    WipeSecretsWhenDone(const WipeSecretsWhenDone&) = delete;
    WipeSecretsWhenDone& operator=(const WipeSecretsWhenDone&) = delete;

private:
    AlterUserRequest& request_;
    ComposedAlterUser& composed_;
};

// A client ends its error texts in a line feed, which every front end would
// show as an empty last line; the rest of the text is shown as given.
std::string TrimmedText(std::string text) {
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

Report DatabaseErrorReport(std::int32_t code, std::string text) {
    return Report::DatabaseError(code, TrimmedText(std::move(text)));
}

constexpr std::string_view kNoRollover =
    "This database has no gradual password rollover, which came with releases 19.12 and 21";
constexpr std::int32_t kInvalidOption = 922;

const char* LockWord(LockChoice lock) {
    switch (lock) {
        case LockChoice::Unlock:
            return "unlock";
        case LockChoice::Lock:
            return "lock";
        case LockChoice::Unchanged:
            break;
    }
    return "change";
}

// One run: the request, the statement composed from it, and what is reported.
class AlterUserRun {
public:
    AlterUserRun(AlterUserRequest& request, db::DatabaseSession& session, Reporter& reporter)
        : request_(request), session_(session), reporter_(reporter) {}

    AlterUserOutcome Run() {
        DetachWhenDone detach(session_);
        // Wiped before the detach, so the session holds nothing of them once free.
        const WipeSecretsWhenDone wipe(request_, composed_);
        // However the front end made them, the copies the session is handed stay in memory.
        LockSecrets(request_);
        try {
            session_.AttachServer(request_.Database);
            AlterUser();
        } catch (const db::DatabaseError& error) {
            reporter_.Deliver(DatabaseErrorReport(error.code, error.text));
        }
        return std::move(outcome_);
    }

private:
    void AlterUser() {
        if (const auto refusal = FirstRefusal(request_)) {
            reporter_.Deliver(Report::Warning(refusal->text, refusal->field));
            return;
        }
        if (!request_.Advanced) {
            outcome_.effects.password = true;
            session_.ChangePassword(request_.Username, request_.CurrentPassword, request_.NewValue);
            Succeeded("Password successfully changed");
        } else {
            if (!SignInAsAdministrator()) {
                // A session begun with a warning is left for the detach to drop.
                return;
            }
            ChangeAccount();
        }
        if (session_.SignedIn()) {
            session_.EndSession();
        }
    }

    // False when the sign-in failed and has been reported. A sign-in that succeeds with
    // a warning counts as failed: the administrator should see the warning before
    // anything is changed.
    bool SignInAsAdministrator() {
        try {
            session_.BeginSession(request_.DbaAccount, request_.DbaPassword);
        } catch (const db::DatabaseError& error) {
            reporter_.Deliver(DatabaseErrorReport(
                error.code, "Dba Connection failed with following error:\n" + error.text));
            return false;
        }
        return true;
    }

    void ChangeAccount() {
        const bool oracle7 = ProbeOracle7(session_);
        outcome_.oracle7 = oracle7;
        if (request_.EndRollover && !MayHaveRollover(oracle7)) {
            reporter_.Deliver(Report::Warning(std::string(kNoRollover)));
            return;
        }
        // A profile alone Oracle 7 can give; no account clause.
        const bool profileAlone =
            request_.Lock == LockChoice::Unchanged && !request_.Expire && !request_.Profile.empty();
        if (oracle7 && request_.NewValue.empty() && !profileAlone) {
            reporter_.Deliver(Report::Warning(std::string("Oracle 7 databases do not offer to ") +
                                              LockWord(request_.Lock) +
                                              " accounts.Please specify a password"));
            return;
        }
        ComposeAlterUser(request_, oracle7, composed_);
        outcome_.maskedStatement = composed_.maskedStatement;
        outcome_.effects = composed_.effects;
        try {
            session_.ExecuteStatement(composed_.statement);
        } catch (const db::DatabaseError& error) {
            // A release that does not know the clause refuses the statement whole, as it
            // would any option it cannot parse.
            if (request_.EndRollover && error.code == kInvalidOption) {
                throw db::DatabaseError(
                    error.code, std::string(kNoRollover) + " (" + TrimmedText(error.text) + ")");
            }
            throw;
        }
        Succeeded(composed_.message);
    }

    // False where the database surely has no gradual password rollover: Oracle 7, or a
    // release whose profiles have no rollover time. One whose profiles the administrator
    // may not read is tried.
    bool MayHaveRollover(bool oracle7) {
        if (oracle7) {
            return false;
        }
        try {
            return ReadRolloverTime(session_, "DEFAULT").has_value();
        } catch (const db::DatabaseError&) {
            return true;
        }
    }

    void Succeeded(const std::string& message) {
        outcome_.changed = true;
        outcome_.message = message;
        reporter_.Deliver(Report::Information(message));
    }

    AlterUserRequest& request_;
    db::DatabaseSession& session_;
    Reporter& reporter_;
    ComposedAlterUser composed_;
    AlterUserOutcome outcome_;
};

}  // namespace

AlterUserOutcome RunAlterUser(AlterUserRequest& request, db::DatabaseSession& session,
                              Reporter& reporter) {
    return AlterUserRun(request, session, reporter).Run();
}

}  // namespace account
