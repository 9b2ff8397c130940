// After a run, none of the run's own strings that held a password still holds it,
// whichever way the run ended; and those strings are the very ones the session got.

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "account/alter_user_run.h"
#include "fakes/fake_alter_user_form.h"
#include "fakes/fake_database_session.h"
#include "fakes/locked_pages.h"
#include "fakes/wiped.h"

namespace account::testing {
namespace {

using Failure = FakeDatabaseSession::Failure;

// A database that notes which strings it was handed, and can let an exception other
// than a database error out of ExecuteStatement.
class HandedStrings : public FakeDatabaseSession {
public:
    using FakeDatabaseSession::FakeDatabaseSession;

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
    // Whether each string handed was on locked pages as it was handed.
    std::vector<bool> locked;

private:
    void Hand(const std::string& text) {
        handed.push_back(&text);
        locked.push_back(PageLocked(text.data()));
    }
};

enum class Buffer { CurrentPassword, DbaPassword, NewValue, RepeatValue, Statement };

const Buffer kAllBuffers[] = {Buffer::CurrentPassword, Buffer::DbaPassword, Buffer::NewValue,
                              Buffer::RepeatValue, Buffer::Statement};

const std::string& BufferOf(const AlterUserRun& run, Buffer buffer) {
    switch (buffer) {
        case Buffer::CurrentPassword:
            return run.Request().CurrentPassword;
        case Buffer::DbaPassword:
            return run.Request().DbaPassword;
        case Buffer::NewValue:
            return run.Request().NewValue;
        case Buffer::RepeatValue:
            return run.Request().RepeatValue;
        case Buffer::Statement:
            break;
    }
    return run.Composed().statement;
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
    FakeAlterUserForm form(log);
    // One short enough for the small-string buffer, the others not.
    form.texts = {
        {IDC_DATABASE, "orcl"},
        {IDC_USERNAME, "scott"},
        {IDC_CURRENT_PASSWORD, "Cur#Pw1"},
        {IDC_DBA_ACCOUNT, "system"},
        {IDC_DBA_PASSWORD, "A-Long-Dba-Password#2"},
        {IDC_NEW_PASSWORD, "A-Long-New-Password#3"},
        {IDC_REPEAT_PASSWORD, c.repeatDiffers ? "A-Long-New-Password#4" : "A-Long-New-Password#3"}};
    form.checks = {{IDC_UNLOCK, true}};
    form.advanced = c.advanced;
    HandedStrings session(log);
    session.failure = c.failure;
    session.outOfMemory = c.outOfMemory;

    AlterUserRun run(form, session);
    if (c.outOfMemory) {
        EXPECT_THROW(run.Run(), std::bad_alloc);
    } else {
        run.Run();
    }

    std::vector<const std::string*> expected;
    for (const Buffer buffer : c.handed) {
        expected.push_back(&BufferOf(run, buffer));
    }
    EXPECT_EQ(session.handed, expected) << "the session got a copy the run does not wipe";
    EXPECT_EQ(session.locked, std::vector<bool>(expected.size(), true))
        << "the session got a copy on pages that may be swapped out";
    for (const Buffer buffer : kAllBuffers) {
        EXPECT_TRUE(Wiped(BufferOf(run, buffer))) << "buffer " << static_cast<int>(buffer);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, RunSecretsTest, ::testing::ValuesIn(kWipeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunCheck, RefusesLikeTheRunWithoutTouchingAnythingAndWipesWhatItRead) {
    RunLog log;
    FakeAlterUserForm form(log);
    form.texts = {{IDC_USERNAME, "scott"},
                  {IDC_CURRENT_PASSWORD, "Cur#Pw1"},
                  {IDC_NEW_PASSWORD, "A-Long-New-Password#3"},
                  {IDC_REPEAT_PASSWORD, "A-Long-New-Password#4"}};
    HandedStrings session(log);

    AlterUserRun run(form, session);
    const std::optional<Refusal> refusal = run.Check();

    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->text, "The new passwords do not match");
    EXPECT_EQ(refusal->control, IDC_REPEAT_PASSWORD);
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front();
    for (const Buffer buffer : kAllBuffers) {
        EXPECT_TRUE(Wiped(BufferOf(run, buffer))) << "buffer " << static_cast<int>(buffer);
    }

    form.texts[IDC_REPEAT_PASSWORD] = "A-Long-New-Password#3";
    EXPECT_FALSE(run.Check().has_value());
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front();
}

}  // namespace
}  // namespace account::testing
