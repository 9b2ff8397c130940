// After a run, none of the strings that held a password still holds it, whichever way
// the run ended: the request's, wiped by the time the server is detached and still so
// after the run, and the composed statement's; and those are the very strings the
// session got.

#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "account/alter_user_run.h"
#include "fakes/fake_database_session.h"
#include "fakes/locked_pages.h"
#include "fakes/logged_reporter.h"
#include "fakes/wiped.h"

namespace account::testing {
namespace {

using Failure = FakeDatabaseSession::Failure;

// A database that notes which strings it was handed, can let an exception other than a
// database error out of ExecuteStatement, and looks at every string it was handed once
// it is detached, when the run's strings still live.
class HandedStrings : public FakeDatabaseSession {
public:
    using FakeDatabaseSession::FakeDatabaseSession;

    void DetachServer() noexcept override {
        wipedAtDetach = !handed.empty();
        for (const std::string* text : handed) {
            wipedAtDetach = wipedAtDetach && Wiped(*text);
        }
        FakeDatabaseSession::DetachServer();
    }

    void BeginSession(const std::string& user, const std::string& password) override {
        Hand(password);
        FakeDatabaseSession::BeginSession(user, password);
    }
    void ChangePassword(const std::string& user, const std::string& oldPassword,
                        const std::string& newPassword) override {
        Hand(oldPassword);
        Hand(newPassword);
        FakeDatabaseSession::ChangePassword(user, oldPassword, newPassword);
    }
    void ExecuteStatement(const std::string& text) override {
        Hand(text);
        if (outOfMemory) {
            throw std::bad_alloc();
        }
        FakeDatabaseSession::ExecuteStatement(text);
    }

    bool outOfMemory = false;
    std::vector<const std::string*> handed;
    // Whether the session was handed a string, and all were wiped when it was detached.
    bool wipedAtDetach = false;
    // Whether each string handed was on locked pages as it was handed.
    std::vector<bool> locked;

private:
    void Hand(const std::string& text) {
        handed.push_back(&text);
        locked.push_back(PageLocked(text.data()));
    }
};

enum class Buffer { CurrentPassword, DbaPassword, NewValue, RepeatValue, Statement };

const std::string& BufferOf(const AlterUserRequest& request, Buffer buffer) {
    switch (buffer) {
        case Buffer::CurrentPassword:
            return request.CurrentPassword;
        case Buffer::DbaPassword:
            return request.DbaPassword;
        case Buffer::NewValue:
            return request.NewValue;
        case Buffer::RepeatValue:
        case Buffer::Statement:
            break;
    }
    return request.RepeatValue;
}

struct WipeCase {
    const char* name;
    bool advanced;
    Failure failure;
    std::vector<Buffer> handed;
    bool outOfMemory = false;
    bool repeatDiffers = false;
};

// Shows a case by its name alone in test output.
void PrintTo(const WipeCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const WipeCase kWipeCases[] = {
    {"OwnPasswordChanged", false, {}, {Buffer::CurrentPassword, Buffer::NewValue}},
    {"OwnPasswordRefused", false,
     {"ChangePassword", 28003, "ORA-28003: password verification for the specified password failed"},
     {Buffer::CurrentPassword, Buffer::NewValue}},
    {"MismatchWarned", false, {}, {}, false, true},
    {"AdministratorChange", true, {}, {Buffer::DbaPassword, Buffer::Statement}},
    {"SignInWarning", true,
     {"BeginSession", 28002, "ORA-28002: the password will expire within 7 days", true},
     {Buffer::DbaPassword}},
    {"StatementRefused", true, {"ExecuteStatement", 1918, "ORA-01918: user 'SCOTT' does not exist"},
     {Buffer::DbaPassword, Buffer::Statement}},
    {"ExceptionEscapes", true, {}, {Buffer::DbaPassword, Buffer::Statement}, true},
};
// clang-format on

class RunSecretsTest : public ::testing::TestWithParam<WipeCase> {};

TEST_P(RunSecretsTest, WipesEveryCopyTheSessionWasHanded) {
    const WipeCase& c = GetParam();
    RunLog log;
    // One short enough for the small-string buffer, the others not.
    AlterUserRequest request;
    request.Database = "orcl";
    request.Username = "scott";
    request.CurrentPassword = "Cur#Pw1";
    request.DbaAccount = "system";
    request.DbaPassword = "A-Long-Dba-Password#2";
    request.NewValue = "A-Long-New-Password#3";
    request.RepeatValue = c.repeatDiffers ? "A-Long-New-Password#4" : "A-Long-New-Password#3";
    request.Advanced = c.advanced;
    HandedStrings session(log);
    session.failure = c.failure;
    session.outOfMemory = c.outOfMemory;
    LoggedReporter reporter(log);

    if (c.outOfMemory) {
        EXPECT_THROW(RunAlterUser(request, session, reporter), std::bad_alloc);
    } else {
        RunAlterUser(request, session, reporter);
    }

    // The statement is the run's own; it is known only by the session's note of it.
    ASSERT_EQ(session.handed.size(), c.handed.size()) << "the session got another copy";
    for (std::size_t i = 0; i < c.handed.size(); ++i) {
        if (c.handed[i] != Buffer::Statement) {
            EXPECT_EQ(session.handed[i], &BufferOf(request, c.handed[i]))
                << "the session got a copy the run does not wipe";
        }
    }
    EXPECT_EQ(session.locked, std::vector<bool>(c.handed.size(), true))
        << "the session got a copy on pages that may be swapped out";
    EXPECT_EQ(session.wipedAtDetach, !c.handed.empty());
    for (const Buffer buffer :
         {Buffer::CurrentPassword, Buffer::DbaPassword, Buffer::NewValue, Buffer::RepeatValue}) {
        EXPECT_TRUE(Wiped(BufferOf(request, buffer))) << "buffer " << static_cast<int>(buffer);
    }
}

TEST(RunSecrets, ARunThatNeverAttachesStillWipesTheRequest) {
    RunLog log;
    AlterUserRequest request;
    request.Username = "scott";
    request.CurrentPassword = "Cur#Pw1";
    request.DbaPassword = "A-Long-Dba-Password#2";
    request.NewValue = request.RepeatValue = "A-Long-New-Password#3";
    HandedStrings session(log);
    session.failure = {"AttachServer", 12154, "ORA-12154: TNS:could not resolve"};
    LoggedReporter reporter(log);

    RunAlterUser(request, session, reporter);

    for (const Buffer buffer :
         {Buffer::CurrentPassword, Buffer::DbaPassword, Buffer::NewValue, Buffer::RepeatValue}) {
        EXPECT_TRUE(Wiped(BufferOf(request, buffer))) << "buffer " << static_cast<int>(buffer);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, RunSecretsTest, ::testing::ValuesIn(kWipeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace account::testing
