#include "terminal/outcome_writer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <ostream>

#include "product/link_addresses.h"
#include "terminal/json_line.h"
#include "terminal/visible_text.h"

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
    LineWriter(Console& console, bool dryRun) : console_(console), dryRun_(dryRun) {}

    void Contacting(const std::string& alias) override {
        if (!console_.outIsTerminal) {
            return;
        }
        progress_ = Label(alias) + ": contacting the database...";
        console_.out << progress_ << std::flush;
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
    }

    void Finish(int ok, int failed) override {
        if (ok + failed > 1) {
            console_.out << ok << (dryRun_ ? " ready to change, " : " changed, ") << failed
                         << " failed\n"
                         << std::flush;
        }
    }

private:
    void ClearProgress() {
        if (!progress_.empty()) {
            console_.out << '\r' << std::string(progress_.size(), ' ') << '\r';
            progress_.clear();
        }
    }

    Console& console_;
    bool dryRun_;
    std::string progress_;
};

class JsonWriter : public OutcomeWriter {
public:
    explicit JsonWriter(Console& console) : console_(console) {}

    void Contacting(const std::string&) override {}

    void Write(const DatabaseOutcome& outcome) override {
        std::int32_t code = 0;
        std::string message;
        for (const Report& report : outcome.reports) {
            if (report.kind == Report::Kind::DatabaseError && code == 0) {
                code = report.code;
            }
            for (const std::string& line : Lines(report.text)) {
                message += (message.empty() ? "" : "\n") + line;
            }
        }
        const AccountEffects& effects = outcome.effects;
        nlohmann::ordered_json object = {
            {"alias", outcome.alias}, {"ok", outcome.ok},           {"code", code},
            {"message", message},     {"changed", outcome.changed}, {"dry_run", outcome.dryRun},
        };
        if (!outcome.statement.empty()) {
            object["statement"] = outcome.statement;
        }
        object["password"] = effects.password;
        object["identified"] = effects.identified ? nlohmann::json(*effects.identified) : nullptr;
        object["locked"] = effects.locked ? nlohmann::json(*effects.locked) : nullptr;
        object["expired"] = effects.expired;
        object["timed_out"] = outcome.timedOut;
        object["uncertain"] = outcome.uncertain;
        WriteJsonLine(console_.out, object);
    }

    void Finish(int, int) override {}

private:
    Console& console_;
};

}  // namespace

std::unique_ptr<OutcomeWriter> MakeLineWriter(Console& console, bool dryRun) {
    return std::make_unique<LineWriter>(console, dryRun);
}

std::unique_ptr<OutcomeWriter> MakeJsonWriter(Console& console) {
    return std::make_unique<JsonWriter>(console);
}

}  // namespace terminal
