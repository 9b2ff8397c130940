#pragma once

// Whole Alter User requests, for running them over a real connection, and what such a
// run came to.

#include <string>
#include <vector>

#include "account/alter_user_report.h"
#include "account/alter_user_request.h"
#include "account/alter_user_run.h"
#include "db/database_session.h"

namespace db::sim {

using account::AlterUserRequest;
using Kind = account::Report::Kind;

// A user's own password change.
inline AlterUserRequest OwnPasswordChange(const std::string& database, const std::string& user,
                                          const std::string& current, const std::string& next) {
    AlterUserRequest request;
    request.Database = database;
    request.Username = user;
    request.CurrentPassword = current;
    request.NewValue = next;
    request.RepeatValue = next;
    return request;
}

// An administrator's change, to unlock the account unless told otherwise; the value goes
// in both new-value fields.
inline AlterUserRequest AdministratorChange(const std::string& database, const std::string& dba,
                                            const std::string& dbaPassword, const std::string& user,
                                            int passwordType, const std::string& value) {
    AlterUserRequest request;
    request.Advanced = true;
    request.PasswordType = static_cast<account::PasswordType>(passwordType);
    request.Database = database;
    request.Username = user;
    request.DbaAccount = dba;
    request.DbaPassword = dbaPassword;
    request.NewValue = value;
    request.RepeatValue = value;
    return request;
}

// What one run reported, and its outcome.
struct Ran {
    std::vector<account::Report> reports;
    account::AlterUserOutcome outcome;
};

// Runs a copy of the request, which the run wipes, so that the test may run it again.
inline Ran RunRequest(AlterUserRequest request, DatabaseSession& session) {
    account::CollectedReports reports;
    Ran ran;
    ran.outcome = account::RunAlterUser(request, session, reports);
    ran.reports = std::move(reports.reports);
    return ran;
}

// Whether the run reported its success and nothing else.
inline bool Informed(const Ran& ran) {
    return ran.reports.size() == 1 && ran.reports[0].kind == Kind::Information &&
           ran.outcome.changed;
}

}  // namespace db::sim
