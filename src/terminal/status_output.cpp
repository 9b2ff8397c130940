#include "terminal/status_output.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <utility>

#include "terminal/json_line.h"
#include "terminal/outcome_writer.h"

namespace terminal {
namespace {

std::string StatusLine(const StatusOutcome& outcome) {
    const account::AccountStatus& status = *outcome.status;
    return outcome.username + ": account status " + status.accountStatus + ", authentication " +
           status.authentication + ", expiry date " + status.expiryDate.value_or("none");
}

// Each database's lines as the account commands write theirs: a status is an information
// line on standard output, a failure an error line (with its explanation page) on standard
// error.
class StatusLineWriter : public StatusWriter {
public:
    explicit StatusLineWriter(Console& console)
        : console_(console), lines_(MakeLineWriter(console)) {}

    void Contacting(const std::string& alias) override { lines_->Contacting(alias); }

    void Write(const StatusOutcome& outcome) override {
        const account::Report report =
            outcome.Ok() ? account::Report::Information(StatusLine(outcome))
                         : account::Report::DatabaseError(outcome.code, outcome.message);
        DatabaseOutcome lines;
        lines.alias = outcome.alias;
        lines.reports = {report};
        lines.ok = outcome.Ok();
        lines_->Write(lines);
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

}  // namespace

nlohmann::ordered_json StatusObject(const StatusOutcome& outcome) {
    const account::AccountStatus none;
    const account::AccountStatus& status = outcome.status ? *outcome.status : none;
    const auto read = [&outcome](const std::string& text) {
        return outcome.Ok() ? nlohmann::json(text) : nlohmann::json(nullptr);
    };
    return {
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
        {"timed_out", outcome.timedOut},
    };
}

std::optional<StatusOutcome> StatusFromObject(const nlohmann::json& object,
                                              const std::string& username) {
    try {
        StatusOutcome outcome;
        outcome.alias = object.at("alias").get<std::string>();
        outcome.username = username;
        outcome.code = object.at("code").get<std::int32_t>();
        outcome.message = object.at("message").get<std::string>();
        outcome.exists = object.at("exists").get<bool>();
        outcome.timedOut = object.at("timed_out").get<bool>();
        if (object.at("ok").get<bool>()) {
            account::AccountStatus status =
                account::StatusFromText(object.at("account_status").get<std::string>());
            if (!object.at("expiry_date").is_null()) {
                status.expiryDate = object.at("expiry_date").get<std::string>();
            }
            status.authentication = object.at("authentication").get<std::string>();
            outcome.status = std::move(status);
        }
        return outcome;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

namespace {

class StatusJsonWriter : public StatusWriter {
public:
    explicit StatusJsonWriter(Console& console) : console_(console) {}

    void Contacting(const std::string&) override {}

    void Write(const StatusOutcome& outcome) override {
        WriteJsonLine(console_.out, StatusObject(outcome));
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
