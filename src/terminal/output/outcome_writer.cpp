#include "terminal/output/outcome_writer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <ostream>
#include <variant>
#include <vector>

#include "product/link_addresses.h"
#include "terminal/output/json_line.h"
#include "terminal/output/visible_text.h"

namespace terminal {
namespace {

using account::Report;

// How a line names the database; an empty alias reaches the client's default one.
std::string Label(const std::string& alias) {
    return alias.empty() ? "(default database)" : VisibleText(alias);
}

// The client ends its error texts with a line break; a text of several lines, such as a
// failed administrator sign-in, is several lines of output.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    while (lines.size() > 1 && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

class LineWriter : public OutcomeWriter {
public:
    LineWriter(Console& console, OutcomeKind kind) : console_(console), kind_(kind) {}

    void Contacting(const std::string& alias) override {
        Show(Label(alias) + ": contacting the database...", false);
    }

    void Progress(std::size_t done, std::size_t running, std::size_t total) override {
        Show(std::to_string(done) + "/" + std::to_string(total) + " done, " +
                 std::to_string(running) + " running",
             true);
    }

    void Write(const DatabaseOutcome& outcome) override {
        ClearProgress();
        const std::string label = Label(outcome.alias);
        for (const Report& report : outcome.reports) {
            std::ostream& stream =
                report.kind == Report::Kind::Information ? console_.out : console_.err;
            for (const std::string& line : Lines(report.text)) {
                stream << label << ": " << VisibleText(line) << "\n";
            }
            // An error without a number came from no database; there is no page for it.
            if (report.kind == Report::Kind::DatabaseError && report.code != 0) {
                stream << label << ": see " << product::ErrorPageAddress(report.code) << "\n";
            }
            stream.flush();
        }
        if (keep_) {
            Draw();
        } else {
            progress_.clear();
        }
    }

    void Finish(const Tally& tally) override {
        ClearProgress();
        progress_.clear();
        if (tally.ok + tally.failed <= 1) {
            return;
        }
        const char* const done = kind_ == OutcomeKind::DryRun    ? " ready to change, "
                                 : kind_ == OutcomeKind::Reading ? " shown, "
                                                                 : " changed, ";
        console_.out << tally.ok << done << tally.failed << " failed";
        if (tally.notStarted != 0) {
            console_.out << " (" << tally.notStarted << " not started)";
        }
        console_.out << "\n" << std::flush;
    }

private:
    // `keep`: drawn again below each database's lines, as a count is; a line about one
    // database is done once that database is.
    void Show(std::string progress, bool keep) {
        if (!console_.errIsTerminal) {
            return;
        }
        ClearProgress();
        progress_ = std::move(progress);
        keep_ = keep;
        Draw();
    }

    void Draw() {
        if (!progress_.empty()) {
            console_.err << progress_ << std::flush;
            shown_ = progress_.size();
        }
    }

    void ClearProgress() {
        if (shown_ != 0) {
            console_.err << '\r' << std::string(shown_, ' ') << '\r' << std::flush;
            shown_ = 0;
        }
    }

    Console& console_;
    OutcomeKind kind_;
    std::string progress_;
    bool keep_ = false;
    std::size_t shown_ = 0;
};

// A field's value; none is null.
template <typename Value>
nlohmann::json Json(const Value& value) {
    return nlohmann::json(value);
}

template <typename Value>
nlohmann::json Json(const std::optional<Value>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

class JsonWriter : public OutcomeWriter {
public:
    JsonWriter(Console& console, OutcomeKind kind) : console_(console), kind_(kind) {}

    void Contacting(const std::string&) override {}
    void Progress(std::size_t, std::size_t, std::size_t) override {}

    void Write(const DatabaseOutcome& outcome) override {
        std::int32_t code = 0;
        std::string message;
        for (const Report& report : outcome.reports) {
            if (report.kind == Report::Kind::DatabaseError && code == 0) {
                code = report.code;
            }
            // A reading's success is its fields.
            if (kind_ == OutcomeKind::Reading && report.kind == Report::Kind::Information) {
                continue;
            }
            for (const std::string& line : Lines(report.text)) {
                message += (message.empty() ? "" : "\n") + line;
            }
        }
        nlohmann::ordered_json object = {
            {"alias", outcome.alias}, {"ok", outcome.ok}, {"code", code}, {"message", message}};
        if (kind_ == OutcomeKind::Reading) {
            AddStatus(object, outcome);
        } else {
            AddChange(object, outcome);
        }
        object["timed_out"] = outcome.timedOut;
        object["started"] = outcome.started;
        object["interrupted"] = outcome.interrupted;
        WriteJsonLine(console_.out, object);
    }

    void Finish(const Tally&) override {}

private:
    static void AddChange(nlohmann::ordered_json& object, const DatabaseOutcome& outcome) {
        const account::AlterUserEffects& effects = outcome.effects;
        object["changed"] = outcome.changed;
        object["dry_run"] = outcome.dryRun;
        if (!outcome.statement.empty()) {
            object["statement"] = outcome.statement;
        }
        object["password"] = effects.password;
        object["identified"] = Json(effects.identified);
        object["locked"] = Json(effects.locked);
        object["expired"] = effects.expired;
        object["rollover_ended"] = effects.rolloverEnded;
        object["uncertain"] = outcome.uncertain;
    }

    static void AddStatus(nlohmann::ordered_json& object, const DatabaseOutcome& outcome) {
        object["exists"] = outcome.exists;
        const auto* status = outcome.status ? &*outcome.status : nullptr;
        for (const account::StatusField& field : account::StatusFields(status)) {
            std::visit([&](const auto& value) { object[field.name] = Json(value); }, field.value);
        }
    }

    Console& console_;
    OutcomeKind kind_;
};

}  // namespace

std::unique_ptr<OutcomeWriter> MakeOutcomeWriter(Console& console, bool json, OutcomeKind kind) {
    if (json) {
        return std::make_unique<JsonWriter>(console, kind);
    }
    return std::make_unique<LineWriter>(console, kind);
}

}  // namespace terminal
