#include "terminal/account_job.h"

#include "account/alter_user_run.h"
#include "account/version_probe.h"
#include "db/database_error.h"
#include "db/otl_connect.h"
#include "terminal/account_request.h"
#include "terminal/database_jobs.h"
#include "terminal/job_messages.h"

namespace terminal {
namespace {

class ChannelReporter : public account::Reporter {
public:
    explicit ChannelReporter(int channel) : channel_(channel) {}

    void Deliver(const account::Report& report) override {
        SendToParent(channel_, ReportMessage(report));
    }

private:
    int channel_;
};

// The child's connection as the run uses it: it tells the parent before a change goes
// out, and in a dry run sends none.
class WatchedSession : public db::DatabaseSession {
public:
    WatchedSession(db::DatabaseSession& connection, bool dryRun, int channel)
        : connection_(connection), dryRun_(dryRun), channel_(channel) {}

    void AttachServer(const std::string& alias) override { connection_.AttachServer(alias); }
    void BeginSession(const std::string& user, const std::string& password) override {
        connection_.BeginSession(user, password);
    }
    void ChangePassword(const std::string& user, const std::string& oldPassword,
                        const std::string& newPassword) override {
        if (dryRun_) {
            ProveCurrentPassword(user, oldPassword);
            return;
        }
        SendToParent(channel_, SendingMessage());
        connection_.ChangePassword(user, oldPassword, newPassword);
    }
    void ExecuteStatement(const std::string& text) override {
        if (dryRun_) {
            return;
        }
        SendToParent(channel_, SendingMessage());
        connection_.ExecuteStatement(text);
    }
    int QueryNumber(const std::string& text, int defaultValue) override {
        return connection_.QueryNumber(text, defaultValue);
    }
    void EndSession() override { connection_.EndSession(); }
    void DetachServer() noexcept override { connection_.DetachServer(); }
    bool SignedIn() const override { return connection_.SignedIn(); }

private:
    // Signs in as the user with the current password, as the change would prove it. A
    // password that has expired (ORA-28001) or is about to (ORA-28002) was accepted: the
    // change itself needs no session and renews it.
    void ProveCurrentPassword(const std::string& user, const std::string& password) {
        try {
            connection_.BeginSession(user, password);
        } catch (const db::DatabaseError& error) {
            if (error.code != 28001 && error.code != 28002) {
                throw;
            }
        }
        if (connection_.SignedIn()) {
            (void)account::ProbeOracle7(connection_);
            connection_.EndSession();
        }
    }

    db::DatabaseSession& connection_;
    bool dryRun_;
    int channel_;
};

}  // namespace

void ChangeOnOneDatabase(const AccountChange& change, const Secrets& secrets,
                         const std::string& alias, int channel) {
    account::AlterUserRequest request;
    BuildRequest(change, secrets, alias, request);
    db::otl_connect connection;
    WatchedSession session(connection, change.dryRun, channel);
    ChannelReporter reporter(channel);
    const account::AlterUserOutcome outcome = account::RunAlterUser(request, session, reporter);
    SendToParent(channel, FinishedMessage(outcome.maskedStatement, outcome.oracle7));
}

}  // namespace terminal
