#include "account/alter_user_run.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "account/compose_alter_user.h"
#include "account/version_probe.h"
#include "base/ascii.h"
#include "fakes/fake_database_session.h"
#include "fakes/logged_reporter.h"

namespace account::testing {
namespace {

using Failure = FakeDatabaseSession::Failure;

// A request that passes every check of either mode.
struct Fields {
    std::string database = "orcl";
    std::string username = "scott";
    std::string currentPassword = "Cur#Pw1";
    std::string dbaAccount = "system";
    std::string dbaPassword = "DbaPw#2";
    std::string newValue = "NewPw#3";
    std::string repeatValue = "NewPw#3";
    bool advanced = false;
    PasswordType passwordType = PasswordType::RegularPassword;
    LockChoice lock = LockChoice::Unlock;
    bool expire = false;
};

// What the outcome says beside the reports; the masked statement is checked against the
// statement the session got.
struct Outcome {
    bool changed = false;
    std::optional<bool> oracle7;
};

struct RunCase {
    const char* name;
    Fields form;
    Failure failure;
    int release = 19;
    std::vector<std::string> log;
    Outcome outcome = {};
};

// Keeps the parameter's fields, passwords among them, out of failure output.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

Fields Simple() {
    return Fields{};
}

Fields Advanced(PasswordType passwordType = PasswordType::RegularPassword) {
    Fields form;
    form.advanced = true;
    form.passwordType = passwordType;
    return form;
}

template <typename Change>
Fields With(Fields form, Change change) {
    change(form);
    return form;
}

const std::string kWarn = "warn ";
const std::string kInform = "inform ";
constexpr auto T1 = PasswordType::HashValue;
constexpr auto T2 = PasswordType::IdentifiedExternally;
constexpr auto T3 = PasswordType::IdentifiedGlobally;
const Outcome kChanged{true, false};
const Outcome kChangedOwn{true, std::nullopt};
const Outcome kProbed{false, false};
const Outcome kProbedOracle7{false, true};
constexpr auto kKeep = LockChoice::Unchanged;
const std::string kAttach = "AttachServer(orcl)";
const std::string kSignIn = "BeginSession(system, <DbaPassword>)";
const std::string kProbe = "QueryNumber(<version probe>, 8)";
const std::string kEnd = "EndSession()";
const std::string kDetach = "DetachServer()";

const Failure kLogonDenied{"BeginSession", 1017,
                           "ORA-01017: invalid username/password; logon denied"};

// clang-format off
const RunCase kRunCases[] = {
    // Attaching comes before every check.
    {"AttachFailureComesBeforeAnyCheck",
     With(Simple(), [](Fields& f) { f.username = ""; }),
     {"AttachServer", 12154, "ORA-12154: TNS:could not resolve the connect identifier specified"}, 19,
     {kAttach, "error 12154 ORA-12154: TNS:could not resolve the connect identifier specified", kDetach}},
    {"EmptyDatabaseAttachesToTheDefault",
     With(Simple(), [](Fields& f) { f.database = ""; }), {}, 19,
     {"AttachServer()", "ChangePassword(scott, <CurrentPassword>, <NewValue>)",
      kInform + "Password successfully changed", kDetach}, kChangedOwn},

    // Simple mode.
    {"SimpleChangesOwnPasswordWithoutSigningIn", Simple(), {}, 19,
     {kAttach, "ChangePassword(scott, <CurrentPassword>, <NewValue>)",
      kInform + "Password successfully changed", kDetach}, kChangedOwn},
    {"SimpleLeavesAdministratorFieldsAndNameAlone",
     With(Simple(), [](Fields& f) { f.username = "not a name\""; f.dbaPassword = ""; f.newValue = f.repeatValue = "a\"b"; }), {}, 19,
     {kAttach, "ChangePassword(not a name\", <CurrentPassword>, <NewValue>)",
      kInform + "Password successfully changed", kDetach}, kChangedOwn},
    {"UsernameRequired", With(Simple(), [](Fields& f) { f.username = ""; }), {}, 19,
     {kAttach, kWarn + "A username is required @Username", kDetach}},
    {"SimpleNeedsCurrentPassword", With(Simple(), [](Fields& f) { f.currentPassword = ""; }), {}, 19,
     {kAttach, kWarn + "Please specify the current and new passwords @CurrentPassword", kDetach}},
    {"SimpleNeedsNewPassword", With(Simple(), [](Fields& f) { f.newValue = f.repeatValue = ""; }), {}, 19,
     {kAttach, kWarn + "Please specify a new password @NewValue", kDetach}},
    {"SimpleOnlyRepeatGivenDoesNotMatch", With(Simple(), [](Fields& f) { f.newValue = ""; }), {}, 19,
     {kAttach, kWarn + "The new passwords do not match @RepeatValue", kDetach}},
    {"SimpleCaseDifferenceDoesNotMatch", With(Simple(), [](Fields& f) { f.repeatValue = "newpw#3"; }), {}, 19,
     {kAttach, kWarn + "The new passwords do not match @RepeatValue", kDetach}},
    {"SimpleComparesWhateverTheDropDownSays",
     With(Simple(), [](Fields& f) { f.passwordType = T2; f.repeatValue = "other"; }), {}, 19,
     {kAttach, kWarn + "The new passwords do not match @RepeatValue", kDetach}},
    {"ChangePasswordFailureShownUnchanged", Simple(),
     {"ChangePassword", 28003, "ORA-28003: password verification for the specified password failed"}, 19,
     {kAttach, "ChangePassword(scott, <CurrentPassword>, <NewValue>)",
      "error 28003 ORA-28003: password verification for the specified password failed", kDetach}},

    // Advanced mode checks.
    {"AdvancedUsernameRequired", With(Advanced(), [](Fields& f) { f.username = ""; }), {}, 19,
     {kAttach, kWarn + "A username is required @Username", kDetach}},
    {"AdvancedRefusesInvalidName",
     With(Advanced(), [](Fields& f) { f.username = "scott account lock"; f.dbaAccount = ""; }), {}, 19,
     {kAttach, kWarn + "The username is not a valid Oracle user name @Username", kDetach}},
    {"AdvancedOnlyDbaPasswordGiven", With(Advanced(), [](Fields& f) { f.dbaAccount = ""; }), {}, 19,
     {kAttach, kWarn + "Both a Dba account and password are needed @DbaAccount", kDetach}},
    {"AdvancedOnlyDbaAccountGiven", With(Advanced(), [](Fields& f) { f.dbaPassword = ""; }), {}, 19,
     {kAttach, kWarn + "Both a Dba account and password are needed @DbaPassword", kDetach}},
    {"AdvancedMismatch", With(Advanced(), [](Fields& f) { f.repeatValue = "NewPw#4"; }), {}, 19,
     {kAttach, kWarn + "The new passwords do not match @RepeatValue", kDetach}},
    {"HashComparedAsTyped", With(Advanced(T1), [](Fields& f) { f.newValue = "abc1"; f.repeatValue = "ABC1"; }), {}, 19,
     {kAttach, kWarn + "The new passwords do not match @RepeatValue", kDetach}},
    {"MismatchBeforeDoubleQuote", With(Advanced(), [](Fields& f) { f.newValue = "a\"b"; }), {}, 19,
     {kAttach, kWarn + "The new passwords do not match @RepeatValue", kDetach}},
    {"PasswordWithDoubleQuoteRefused",
     With(Advanced(), [](Fields& f) { f.newValue = f.repeatValue = "a\"b"; }), {}, 19,
     {kAttach, kWarn + "A password cannot contain a double quotation mark @NewValue", kDetach}},
    {"DirectoryContextRequired", With(Advanced(T3), [](Fields& f) { f.newValue = ""; }), {}, 19,
     {kAttach, kWarn + "Please provide a Directory Context @NewValue", kDetach}},

    // Advanced mode paths.
    {"AdvancedChangesPassword",
     With(Advanced(), [](Fields& f) { f.currentPassword = ""; }), {}, 19,
     {kAttach, kSignIn, kProbe,
      "ExecuteStatement(alter user scott identified by \"<NewValue>\" account unlock)",
      kInform + "Password for user scott successfully changed, account was unlocked", kEnd, kDetach}, kChanged},
    {"ExternalCredentialsWhenBothDbaFieldsEmpty",
     With(Advanced(), [](Fields& f) { f.dbaAccount = f.dbaPassword = ""; f.newValue = f.repeatValue = ""; f.lock = LockChoice::Lock; }), {}, 19,
     {kAttach, "BeginSession(, )", kProbe, "ExecuteStatement(alter user scott account lock)",
      kInform + "User scott was successfully locked", kEnd, kDetach}, kChanged},
    {"ExternalWithoutCertificateIgnoresRepeat",
     With(Advanced(T2), [](Fields& f) { f.newValue = ""; f.repeatValue = "x"; f.expire = true; }), {}, 19,
     {kAttach, kSignIn, kProbe, "ExecuteStatement(alter user scott identified externally  password expire)",
      kInform + "Password for user scott made external", kEnd, kDetach}, kChanged},
    {"QuotesAllowedInsideSingleQuotedValues",
     With(Advanced(T2), [](Fields& f) { f.newValue = "cn=\"o'neil\""; f.repeatValue = ""; }), {}, 19,
     {kAttach, kSignIn, kProbe, "ExecuteStatement(alter user scott identified externally as 'cn=\"o''neil\"' )",
      kInform + "Password for user scott made external", kEnd, kDetach}, kChanged},
    {"DbaSignInRefused", Advanced(), kLogonDenied, 19,
     {kAttach, kSignIn,
      "error 1017 Dba Connection failed with following error:\nORA-01017: invalid username/password; logon denied",
      kDetach}},
    {"DbaSignInWarningCountsAsFailed", Advanced(),
     {"BeginSession", 28002, "ORA-28002: the password will expire within 7 days", true}, 19,
     {kAttach, kSignIn,
      "error 28002 Dba Connection failed with following error:\nORA-28002: the password will expire within 7 days",
      kDetach}},
    {"ProbeFailureIsSilent", Advanced(),
     {"QueryNumber", 942, "ORA-00942: table or view does not exist"}, 19,
     {kAttach, kSignIn, kProbe,
      "ExecuteStatement(alter user scott identified by \"<NewValue>\" account unlock)",
      kInform + "Password for user scott successfully changed, account was unlocked", kEnd, kDetach}, kChanged},
    {"Release8IsCurrent", With(Advanced(), [](Fields& f) { f.newValue = f.repeatValue = ""; }), {}, 8,
     {kAttach, kSignIn, kProbe, "ExecuteStatement(alter user scott account unlock)",
      kInform + "User scott was successfully unlocked", kEnd, kDetach}, kChanged},
    {"Oracle7DropsAccountClause", With(Advanced(T1), [](Fields& f) { f.newValue = f.repeatValue = "ab12"; f.expire = true; }), {}, 7,
     {kAttach, kSignIn, kProbe, "ExecuteStatement(alter user scott identified by values '<NewValue>'  password expire)",
      kInform + "Password for user scott successfully changed", kEnd, kDetach}, {true, true}},
    {"Oracle7RefusesUnlockOnly", With(Advanced(), [](Fields& f) { f.newValue = f.repeatValue = ""; }), {}, 7,
     {kAttach, kSignIn, kProbe,
      kWarn + "Oracle 7 databases do not offer to unlock accounts.Please specify a password", kEnd, kDetach}, kProbedOracle7},
    {"Oracle7RefusesLockOnlyForExternalToo",
     With(Advanced(T2), [](Fields& f) { f.newValue = ""; f.lock = LockChoice::Lock; }), {}, 7,
     {kAttach, kSignIn, kProbe,
      kWarn + "Oracle 7 databases do not offer to lock accounts.Please specify a password", kEnd, kDetach}, kProbedOracle7},
    {"StatementRefusedNoEndSession", Advanced(),
     {"ExecuteStatement", 1918, "ORA-01918: user 'SCOTT' does not exist"}, 19,
     {kAttach, kSignIn, kProbe,
      "ExecuteStatement(alter user scott identified by \"<NewValue>\" account unlock)",
      "error 1918 ORA-01918: user 'SCOTT' does not exist", kDetach}, kProbed},
    {"EndSessionFailureAfterSuccess", With(Advanced(T3), [](Fields& f) { f.newValue = "cn=scott"; }),
     {"EndSession", 3113, "ORA-03113: end-of-file on communication channel"}, 19,
     {kAttach, kSignIn, kProbe, "ExecuteStatement(alter user scott identified globally as 'cn=scott' )",
      kInform + "Password for user scott made global", kEnd,
      "error 3113 ORA-03113: end-of-file on communication channel", kDetach}, kChanged},
    {"EndSessionFailureAfterOracle7Refusal", With(Advanced(), [](Fields& f) { f.newValue = f.repeatValue = ""; }),
     {"EndSession", 3113, "ORA-03113: end-of-file on communication channel"}, 6,
     {kAttach, kSignIn, kProbe,
      kWarn + "Oracle 7 databases do not offer to unlock accounts.Please specify a password", kEnd,
      "error 3113 ORA-03113: end-of-file on communication channel", kDetach}, kProbedOracle7},

    // Leaving the lock alone, which only a front end other than the dialog asks for.
    {"KeepLockSetsPasswordOnly", With(Advanced(), [](Fields& f) { f.lock = kKeep; }), {}, 19,
     {kAttach, kSignIn, kProbe, "ExecuteStatement(alter user scott identified by \"<NewValue>\" )",
      kInform + "Password for user scott successfully changed", kEnd, kDetach}, kChanged},
    {"KeepLockExpiresOnly", With(Advanced(), [](Fields& f) { f.lock = kKeep; f.newValue = f.repeatValue = ""; f.expire = true; }), {}, 19,
     {kAttach, kSignIn, kProbe, "ExecuteStatement(alter user scott password expire)",
      kInform + "User scott was successfully expired", kEnd, kDetach}, kChanged},
    {"KeepLockWithNothingElseRefused", With(Advanced(), [](Fields& f) { f.lock = kKeep; f.newValue = f.repeatValue = ""; }), {}, 19,
     {kAttach, kWarn + "There is nothing to change @NewValue", kDetach}},
    {"KeepLockOracle7NeedsAPassword", With(Advanced(), [](Fields& f) { f.lock = kKeep; f.newValue = f.repeatValue = ""; f.expire = true; }), {}, 7,
     {kAttach, kSignIn, kProbe,
      kWarn + "Oracle 7 databases do not offer to change accounts.Please specify a password", kEnd, kDetach}, kProbedOracle7},
};
// clang-format on

class AlterUserRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(AlterUserRunTest, ReportsAndCallsInOrder) {
    const RunCase& c = GetParam();
    const Fields& f = c.form;
    RunLog log;
    log.AddSecret(f.currentPassword, "CurrentPassword");
    log.AddSecret(f.dbaPassword, "DbaPassword");
    if (!f.advanced || SetsPassword(f.passwordType)) {
        log.AddSecret(f.newValue, "NewValue");
        // A hash value reaches the statement upper-cased.
        log.AddSecret(base::AsciiUpperCased(f.newValue), "NewValue");
    }

    AlterUserRequest request;
    request.Database = f.database;
    request.Username = f.username;
    request.CurrentPassword = f.currentPassword;
    request.DbaAccount = f.dbaAccount;
    request.DbaPassword = f.dbaPassword;
    request.NewValue = f.newValue;
    request.RepeatValue = f.repeatValue;
    request.Advanced = f.advanced;
    request.PasswordType = f.passwordType;
    request.Lock = f.lock;
    request.Expire = f.expire;
    FakeDatabaseSession session(log);
    session.failure = c.failure;
    session.release = c.release;
    LoggedReporter reporter(log);

    const AlterUserOutcome outcome = RunAlterUser(request, session, reporter);

    EXPECT_EQ(log.Entries(), c.log);
    EXPECT_EQ(outcome.changed, c.outcome.changed);
    EXPECT_EQ(outcome.oracle7, c.outcome.oracle7);
    // The statement as the session got it, with the secret's place shown as the mask.
    std::string masked;
    for (const std::string& entry : log.Entries()) {
        const std::string call = "ExecuteStatement(";
        if (entry.rfind(call, 0) == 0) {
            masked = entry.substr(call.size(), entry.size() - call.size() - 1);
            if (const auto at = masked.find("<NewValue>"); at != std::string::npos) {
                masked.replace(at, std::string("<NewValue>").size(), kMask);
            }
        }
    }
    EXPECT_EQ(outcome.maskedStatement, masked);
}

INSTANTIATE_TEST_SUITE_P(Cases, AlterUserRunTest, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordTypeOfSelection, NothingSelectedReadsAsARegularPassword) {
    EXPECT_EQ(PasswordTypeOfSelection(-1), PasswordType::RegularPassword);
    EXPECT_EQ(PasswordTypeOfSelection(4), PasswordType::RegularPassword);
    EXPECT_EQ(PasswordTypeOfSelection(3), PasswordType::IdentifiedGlobally);
}

TEST(VersionProbe, IsTheBannerQueryWithItsOriginalWhitespace) {
    const std::string gap = " \t\t\t\t\t\t\t  ";
    EXPECT_EQ(kVersionProbe.size(), 132u);
    EXPECT_EQ(kVersionProbe, "select to_number(substr(banner, instr(banner, '.')-2, 2))" + gap +
                                 "from sys.v_$version" + gap +
                                 "where banner like '%Oracle%Release%'");
}

}  // namespace
}  // namespace account::testing
