#include "account/alter_user_checks.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace account {
namespace {

struct CheckCase {
    const char* name;
    AlterUserRequest request;
    // What a front end can refuse before it asks for the passwords, and what the run
    // refuses with the passwords as the request holds them.
    std::optional<Refusal> beforePasswords;
    std::optional<Refusal> withPasswords;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

// An administrator's change as a front end has it before any password is typed.
AlterUserRequest Administrator(std::string user, PasswordType type = PasswordType::RegularPassword,
                               std::string value = "") {
    AlterUserRequest request;
    request.Advanced = true;
    request.Username = std::move(user);
    request.DbaAccount = "system";
    request.PasswordType = type;
    request.NewValue = std::move(value);
    return request;
}

AlterUserRequest EndingTheRollover(AlterUserRequest request) {
    request.EndRollover = true;
    request.Lock = LockChoice::Unchanged;
    return request;
}

AlterUserRequest Own(std::string user) {
    AlterUserRequest request;
    request.Username = std::move(user);
    return request;
}

const Refusal kNoName{"A username is required", Field::Username};
const Refusal kBadName{"The username is not a valid Oracle user name", Field::Username};
const Refusal kNoDirectory{"Please provide a Directory Context", Field::NewValue};
const Refusal kNoDbaPassword{"Both a Dba account and password are needed", Field::DbaPassword};
const Refusal kNoCurrent{"Please specify the current and new passwords", Field::CurrentPassword};
const Refusal kNoEnd{
    "A rollover period cannot be ended in the change that gives a new password or identification",
    std::nullopt};

// clang-format off
const CheckCase kCheckCases[] = {
    {"EmptyNameBeforeAnyPrompt", Own(""), kNoName, kNoName},
    {"QuoteInNameBeforeAnyPrompt", Administrator("a\"b"), kBadName, kBadName},
    {"OwnNameIsData", Own("a\"b"), std::nullopt, kNoCurrent},
    {"NoDirectoryBeforeAnyPrompt", Administrator("scott", PasswordType::IdentifiedGlobally), kNoDirectory, kNoDbaPassword},
    {"PasswordsWaitForTheTyping", Administrator("scott"), std::nullopt, kNoDbaPassword},
    {"CertificateMayBeEmpty", Administrator("scott", PasswordType::IdentifiedExternally), std::nullopt, kNoDbaPassword},
    // A new password still to be typed is refused before it is asked for; none typed, the
    // change is to the account only.
    {"EndingWithAPasswordToCome", EndingTheRollover(Administrator("scott")), kNoEnd, kNoDbaPassword},
    {"EndingWithAHashValue", EndingTheRollover(Administrator("scott", PasswordType::HashValue, "ab12")), kNoEnd, kNoDbaPassword},
    {"EndingWithAnExternalIdentification", EndingTheRollover(Administrator("scott", PasswordType::IdentifiedExternally)), kNoEnd, kNoDbaPassword},
};
// clang-format on

class AlterUserChecksTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(AlterUserChecksTest, RefusesWhatTheValuesAtHandAlreadyShow) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(FirstRefusalBeforePasswords(c.request), c.beforePasswords);
    EXPECT_EQ(FirstRefusal(c.request), c.withPasswords);
}

INSTANTIATE_TEST_SUITE_P(Requests, AlterUserChecksTest, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AlterUserChecks, ARequestThatPassesWithItsPasswordsPassesBeforeThem) {
    AlterUserRequest request = Administrator("scott", PasswordType::HashValue, "ab12");
    request.RepeatValue = "ab12";
    request.DbaPassword = "DbaPw#2";
    EXPECT_EQ(FirstRefusal(request), std::nullopt);
    EXPECT_EQ(FirstRefusalBeforePasswords(request), std::nullopt);
}

TEST(AlterUserChecks, EndingTheRolloverAloneIsAChange) {
    AlterUserRequest request = EndingTheRollover(Administrator("scott"));
    EXPECT_EQ(FirstRefusalBeforePasswords(request, false), std::nullopt);
    request.DbaPassword = "DbaPw#2";
    EXPECT_EQ(FirstRefusal(request), std::nullopt);
}

}  // namespace
}  // namespace account
