#include "terminal/status_output.h"

#include <nlohmann/json.hpp>

#include <ostream>

#include "terminal/json_line.h"
#include "terminal/outcome_writer.h"

namespace terminal {
namespace {

std::string StatusLine(const StatusOutcome& outcome) {
    const account::AccountStatus& status = *outcome.status;
    return outcome.username + ": account status " + status.accountStatus + ", authentication " +
           status.authentication + ", expiry date " + status.expiryDate.value_or("none");
}

// Each database's lines as the account commands write theirs: a status is an
// information line on standard output, a failure an error line (with its explanation page) on
// standard error.
class StatusLineWriter : public StatusWriter {
public:
    explicit StatusLineWriter(Console& console)
        : console_(console), lines_(MakeLineWriter(console)) {}

    void Contacting(const std::string& alias) override { lines_->Contacting(alias); }

    void Write(const StatusOutcome& outcome) override {
        const account::Report report =
            outcome.Ok() ? account::Report::Information(StatusLine(outcome))
                         : account::Report::DatabaseError(outcome.code, outcome.message);
        lines_->Write(DatabaseOutcome{outcome.alias, {report}, outcome.Ok()});
    }

    void Finish(int shown, int failed) override {
        if (shown + failed > 1) {
            console_.out << shown << " shown, " << failed << " failed\n" << std::flush;
        }
    }

private:
    Console& console_;
    std::unique_ptr<OutcomeWriter> lines_;
};

nlohmann::json OrNull(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

class StatusJsonWriter : public StatusWriter {
public:
    explicit StatusJsonWriter(Console& console) : console_(console) {}

    void Contacting(const std::string&) override {}

    void Write(const StatusOutcome& outcome) override {
        const account::AccountStatus none;
        const account::AccountStatus& status = outcome.status ? *outcome.status : none;
        const auto read = [&outcome](const std::string& text) {
            return outcome.Ok() ? nlohmann::json(text) : nlohmann::json(nullptr);
        };
        const nlohmann::ordered_json object = {
            {"alias", outcome.alias},
            {"ok", outcome.Ok()},
            {"code", outcome.code},
            {"message", outcome.message},
            {"exists", outcome.exists},
            {"account_status", read(status.accountStatus)},
            {"locked", status.locked},
            {"lock_timed", status.lockTimed},
            {"expired", status.expired},
            {"in_grace", status.inGrace},
            {"expiry_date", OrNull(status.expiryDate)},
            {"authentication", read(status.authentication)},
            // Each database's exchange is bounded only by the client's own waits here.
            {"timed_out", false},
        };
        WriteJsonLine(console_.out, object);
    }

    void Finish(int, int) override {}

private:
    Console& console_;
};

}  // namespace

std::unique_ptr<StatusWriter> MakeStatusLineWriter(Console& console) {
    return std::make_unique<StatusLineWriter>(console);
}

std::unique_ptr<StatusWriter> MakeStatusJsonWriter(Console& console) {
    return std::make_unique<StatusJsonWriter>(console);
}

}  // namespace terminal
