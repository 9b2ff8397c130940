#include "terminal/job_messages.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace terminal {
namespace {

using nlohmann::json;

std::string Line(const json& object) {
    // The texts came from the client; what is not UTF-8 shows as U+FFFD.
    return object.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string ReportMessage(const account::Report& report) {
    return Line({{"report",
                  {{"kind", static_cast<int>(report.kind)},
                   {"text", report.text},
                   {"code", report.code}}}});
}

std::string SendingMessage() {
    return Line({{"sending", true}});
}

std::string FinishedMessage(const std::string& maskedStatement, std::optional<bool> oracle7) {
    return Line({{"finished",
                  {{"statement", maskedStatement},
                   {"oracle7", oracle7 ? json(*oracle7) : json(nullptr)}}}});
}

JobMessages ReadJobMessages(const std::string& sent) {
    JobMessages read;
    const std::string::size_type whole = sent.rfind('\n');
    std::istringstream lines(whole == std::string::npos ? std::string() : sent.substr(0, whole));
    for (std::string line; std::getline(lines, line);) {
        const json message = json::parse(line, nullptr, false);
        if (!message.is_object()) {
            continue;
        }
        if (const auto report = message.find("report"); report != message.end()) {
            account::Report got;
            got.kind = static_cast<account::Report::Kind>(report->value("kind", 0));
            got.text = report->value("text", "");
            got.code = report->value("code", 0);
            read.reports.push_back(std::move(got));
        } else if (message.contains("sending")) {
            read.changeSent = true;
        } else if (const auto end = message.find("finished"); end != message.end()) {
            read.finished = true;
            read.maskedStatement = end->value("statement", "");
            if (const auto oracle7 = end->find("oracle7"); oracle7->is_boolean()) {
                read.oracle7 = oracle7->get<bool>();
            }
        }
    }
    return read;
}

}  // namespace terminal
