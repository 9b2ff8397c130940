#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/alter_user_request.h"

namespace account {

// One thing an Alter User run tells the user, for the front end to present as it
// presents such things: the dialog in a message box or its error dialog, keyturn on
// a line of its own.
struct Report {
    enum class Kind {
        // Input the run refused, or the Oracle 7 refusal: nothing was changed.
        Warning,
        // The success message.
        Information,
        // What the database or the client library said, as it said it.
        DatabaseError,
    };

    Kind kind = Kind::Information;
    std::string text;
    // A warning's field to correct; none for the Oracle 7 refusal, which no typing
    // in one field mends.
    std::optional<Field> focus;
    // A database error's Oracle error number; 0 for an error that came from no database.
    std::int32_t code = 0;

    static Report Warning(std::string text, std::optional<Field> focus = std::nullopt) {
        return {Kind::Warning, std::move(text), focus, 0};
    }
    static Report Information(std::string text) {
        return {Kind::Information, std::move(text), std::nullopt, 0};
    }
    static Report DatabaseError(std::int32_t code, std::string text) {
        return {Kind::DatabaseError, std::move(text), std::nullopt, code};
    }

    bool operator==(const Report&) const = default;
};

// Where a run delivers its reports, each as soon as it is known and in order: the
// success before the administrator's sign-out, and a failing sign-out after it. It
// gives the front end nothing to answer and no way to be asked for input; Deliver
// returns once the report has been presented (a dialog's box, closed).
class Reporter {
public:
    virtual ~Reporter() = default;
    virtual void Deliver(const Report& report) = 0;
};

// Keeps the reports for a front end that presents them after the run.
class CollectedReports : public Reporter {
public:
    void Deliver(const Report& report) override { reports.push_back(report); }

    std::vector<Report> reports;
};

}  // namespace account
