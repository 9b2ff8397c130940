#include "terminal/commands/change_on_database.h"

#include <algorithm>

#include "account/alter_user_run.h"
#include "account/rollover_change.h"
#include "account/version_probe.h"
#include "db/database_error.h"
#include "db/otl_connect.h"

namespace terminal {
namespace {

using account::Report;

class ChannelReporter : public account::Reporter {
public:
    explicit ChannelReporter(ParentChannel& channel) : channel_(channel) {}

    void Deliver(const Report& report) override {
        reports.push_back(report);
        channel_.Report(report);
    }

    std::vector<Report> reports;

private:
    ParentChannel& channel_;
};

// The child's connection as the run uses it: it tells the parent before a change goes
// out, in a dry run sends none, and around a new password reads what it did to the
// account's rollover period.
class WatchedSession : public db::DatabaseSession {
public:
    // `request` is the run's own, whose new value tells a new password from an account-only
    // change.
    WatchedSession(db::DatabaseSession& connection, const account::AlterUserRequest& request,
                   bool dryRun, ParentChannel& channel)
        : connection_(connection), request_(request), dryRun_(dryRun), channel_(channel) {}

    // What the change did to the rollover period; none where none runs or it is unknown.
    std::optional<account::RolloverAfterChange> rollover;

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
        channel_.Sending();
        connection_.ChangePassword(user, oldPassword, newPassword);
        rollover = account::RolloverAfterOwnChange(connection_);
    }
    void ExecuteStatement(const std::string& text) override {
        if (dryRun_) {
            return;
        }
        const bool newPassword =
            account::SetsPassword(request_.PasswordType) && !request_.NewValue.empty();
        std::optional<account::AccountStatus> before;
        if (newPassword) {
            before = account::StatusBeforeChange(connection_, request_.Username);
        }
        channel_.Sending();
        connection_.ExecuteStatement(text);
        if (newPassword) {
            rollover =
                account::RolloverAfterAdministratorsChange(connection_, request_.Username, before);
        }
    }
    int QueryNumber(const std::string& text, int defaultValue) override {
        return connection_.QueryNumber(text, defaultValue);
    }
    std::optional<db::TextRow> QueryTextRow(const std::string& text, const std::string& placeholder,
                                            const std::string& value,
                                            std::size_t columns) override {
        return connection_.QueryTextRow(text, placeholder, value, columns);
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
    const account::AlterUserRequest& request_;
    bool dryRun_;
    ParentChannel& channel_;
};

// The success as keyturn says it: what was done, what was not, and what it did to a
// rollover period.
std::string Success(const AccountChange& change, const account::AlterUserOutcome& run,
                    const std::optional<account::RolloverAfterChange>& rollover) {
    const account::AlterUserEffects& effects = run.effects;
    if (change.dryRun) {
        if (!change.request.Advanced) {
            return "current password accepted";
        }
        const std::string wouldRun = "would run: " + run.maskedStatement;
        return effects.notDone.empty() ? wouldRun : effects.notDone + "; " + wouldRun;
    }
    const std::string rolled = rollover ? "; " + account::DescribedRollover(*rollover) : "";
    if (!change.request.Advanced) {
        return run.message + rolled;
    }
    return "User " + change.request.Username + " changed: " + account::DescribedEffects(effects) +
           rolled;
}

// Secrets copied into this process with its parent's memory (and locked again as it
// started), wiped once the run is done.
class ChildSecrets {
public:
    explicit ChildSecrets(Secrets& secrets) : secrets_(secrets) {}
    ~ChildSecrets() { secrets_.Wipe(); }
    ChildSecrets(const ChildSecrets&) = delete;
    ChildSecrets& operator=(const ChildSecrets&) = delete;

private:
    Secrets& secrets_;
};

}  // namespace

DatabaseOutcome ChangeOnDatabase(const AccountChange& change, Secrets& secrets,
                                 const std::string& alias, ParentChannel& channel) {
    const ChildSecrets locked(secrets);
    account::AlterUserRequest request;
    RequestFor(change, secrets, alias, request);
    db::otl_connect connection;
    WatchedSession session(connection, request, change.dryRun, channel);
    ChannelReporter reporter(channel);
    const account::AlterUserOutcome run = account::RunAlterUser(request, session, reporter);

    DatabaseOutcome outcome;
    outcome.alias = alias;
    outcome.dryRun = change.dryRun;
    outcome.statement = run.maskedStatement;
    outcome.reports = std::move(reporter.reports);
    outcome.changed = run.changed && !change.dryRun;
    outcome.ok = run.changed && run.effects.notDone.empty();
    if (run.changed) {
        outcome.effects = run.effects;
        const auto success = std::find_if(
            outcome.reports.begin(), outcome.reports.end(),
            [](const Report& report) { return report.kind == Report::Kind::Information; });
        if (success != outcome.reports.end()) {
            const std::string said = Success(change, run, session.rollover);
            *success = outcome.ok ? Report::Information(said) : Report::DatabaseError(0, said);
        }
    }
    return outcome;
}

}  // namespace terminal
