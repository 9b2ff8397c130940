#pragma once

#include <string>
#include <vector>

#include "account/alter_user_report.h"
#include "fakes/run_log.h"

namespace account::testing {

inline const char* FieldName(Field field) {
    switch (field) {
        case Field::Username:
            return "Username";
        case Field::CurrentPassword:
            return "CurrentPassword";
        case Field::NewValue:
            return "NewValue";
        case Field::RepeatValue:
            return "RepeatValue";
        case Field::DbaAccount:
            return "DbaAccount";
        case Field::DbaPassword:
            break;
    }
    return "DbaPassword";
}

// How a report reads in the run log: "warn <text>", followed by " @<field>" when the
// warning names one; "inform <text>"; "error <code> <text>".
inline std::string LogEntry(const Report& report) {
    switch (report.kind) {
        case Report::Kind::Warning:
            return "warn " + report.text +
                   (report.focus ? std::string(" @") + FieldName(*report.focus) : "");
        case Report::Kind::Information:
            return "inform " + report.text;
        case Report::Kind::DatabaseError:
            break;
    }
    return "error " + std::to_string(report.code) + " " + report.text;
}

// Keeps the reports and writes each to the run log as it comes, so that they interleave
// with the session's calls: the success before EndSession, the error before the detach.
class LoggedReporter : public Reporter {
public:
    explicit LoggedReporter(RunLog& log) : log_(log) {}

    void Deliver(const Report& report) override {
        reports.push_back(report);
        log_.Add(LogEntry(report));
    }

    std::vector<Report> reports;

private:
    RunLog& log_;
};

}  // namespace account::testing
