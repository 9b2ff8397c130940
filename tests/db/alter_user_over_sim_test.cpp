// Whole Alter User runs over a real connection to the stand-in database: what
// each path leaves in the account store, and that each failure leaves the
// account as it was and the server detached.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "account/alter_user_request.h"
#include "account/alter_user_run.h"
#include "db/otl_connect.h"
#include "environment_variable.h"
#include "sample_requests.h"
#include "sim_state.h"

namespace db {
namespace {

using account::PasswordType;
using sim::AdministratorChange;
using sim::AlterUserRequest;
using sim::Informed;
using sim::Kind;
using sim::OwnPasswordChange;
using sim::Ran;

const int kRegular = static_cast<int>(PasswordType::RegularPassword);
const int kHash = static_cast<int>(PasswordType::HashValue);
const int kExternal = static_cast<int>(PasswordType::IdentifiedExternally);
const int kGlobal = static_cast<int>(PasswordType::IdentifiedGlobally);

class AlterUserOverSimTest : public testing::Test {
protected:
    // Runs the request as the OK button does and checks that it ends detached.
    Ran Run(const AlterUserRequest& request) {
        Ran ran = sim::RunRequest(request, connection);
        EXPECT_FALSE(connection.SignedIn());
        EXPECT_EQ(sim::LiveHandles(), 0) << "the run did not detach";
        return ran;
    }

    nlohmann::json AccountNow(const std::string& name, const std::string& database = "DEMO") {
        return files.Account(files.Read(), database, name);
    }

    void AddFault(nlohmann::json fault) {
        nlohmann::json state = files.Read();
        state["faults"].push_back(std::move(fault));
        files.Write(state);
    }

    sim::SimFiles files;
    otl_connect connection;
};

TEST_F(AlterUserOverSimTest, OwnPasswordChangeStoresTheNewVerifier) {
    AlterUserRequest request = OwnPasswordChange("DEMO", "scott", "tiger", "lion");
    const Ran ran = Run(request);
    ASSERT_TRUE(Informed(ran)) << ran.reports.at(0).text;
    const std::string verifier = AccountNow("SCOTT")["verifier"];
    EXPECT_EQ(verifier, sim::VerifierWithSaltOf(verifier, "lion"));
}

TEST_F(AlterUserOverSimTest, OwnPasswordChangeRenewsAnExpiredPassword) {
    AlterUserRequest request = OwnPasswordChange("", "EXPIRED_USER", "expired", "renewed");
    const Ran ran = Run(request);
    ASSERT_TRUE(Informed(ran)) << ran.reports.at(0).text;
    nlohmann::json account = AccountNow("EXPIRED_USER");
    EXPECT_FALSE(account.value("expired", false));
    EXPECT_EQ(account["verifier"], sim::VerifierWithSaltOf(account["verifier"], "renewed"));
}

struct AdministratorCase {
    const char* name;
    int passwordType;
    const char* user;
    const char* value;
    bool unlock;
    bool expire;
    std::function<void(const nlohmann::json& account)> check;
};

// Names the case in test output, rather than dumping its bytes.
void PrintTo(const AdministratorCase& c, std::ostream* os) {
    *os << c.name;
}

class AdministratorPathTest : public AlterUserOverSimTest,
                              public testing::WithParamInterface<AdministratorCase> {};

TEST_P(AdministratorPathTest, ChangesTheStoredAccount) {
    const AdministratorCase& c = GetParam();
    AlterUserRequest request =
        AdministratorChange("DEMO", "SYSTEM", "manager", c.user, c.passwordType, c.value);
    request.Lock = c.unlock ? account::LockChoice::Unlock : account::LockChoice::Lock;
    request.Expire = c.expire;
    const Ran ran = Run(request);
    ASSERT_TRUE(Informed(ran)) << ran.reports.at(0).text;
    c.check(AccountNow(c.user));
}

const char kHashValue[] = "s:0123456789abcdef0123456789abcdef01234567a1b2c3d4e5f6a7b8c9d0";

INSTANTIATE_TEST_SUITE_P(
    Paths, AdministratorPathTest,
    testing::Values(
        AdministratorCase{"NewPassword", kRegular, "SCOTT", "lion", true, false,
                          [](const nlohmann::json& a) {
                              EXPECT_EQ(a["verifier"],
                                        sim::VerifierWithSaltOf(a["verifier"], "lion"));
                              EXPECT_FALSE(a.value("locked", false));
                          }},
        AdministratorCase{"NewPasswordLockedAndExpired", kRegular, "SCOTT", "lion", false, true,
                          [](const nlohmann::json& a) {
                              EXPECT_EQ(a["verifier"],
                                        sim::VerifierWithSaltOf(a["verifier"], "lion"));
                              EXPECT_TRUE(a.value("locked", false));
                              EXPECT_TRUE(a.value("expired", false));
                          }},
        AdministratorCase{"HashValue", kHash, "SCOTT", kHashValue, true, false,
                          [](const nlohmann::json& a) {
                              EXPECT_EQ(
                                  a["verifier"],
                                  "S:0123456789ABCDEF0123456789ABCDEF01234567A1B2C3D4E5F6A7B8C9D0");
                          }},
        AdministratorCase{"Unlock", kRegular, "LOCKED_USER", "", true, false,
                          [](const nlohmann::json& a) { EXPECT_FALSE(a.value("locked", false)); }},
        AdministratorCase{"Lock", kRegular, "SCOTT", "", false, false,
                          [](const nlohmann::json& a) { EXPECT_TRUE(a.value("locked", false)); }},
        AdministratorCase{"Expire", kRegular, "SCOTT", "", true, true,
                          [](const nlohmann::json& a) { EXPECT_TRUE(a.value("expired", false)); }},
        AdministratorCase{"External", kExternal, "SCOTT", "", true, false,
                          [](const nlohmann::json& a) {
                              EXPECT_EQ(a["identification"], "external");
                              EXPECT_EQ(a.value("certificate", ""), "");
                          }},
        AdministratorCase{"ExternalWithCertificate", kExternal, "SCOTT", "cn=scott's cert", true,
                          false,
                          [](const nlohmann::json& a) {
                              EXPECT_EQ(a["identification"], "external");
                              EXPECT_EQ(a["certificate"], "cn=scott's cert");
                          }},
        AdministratorCase{"Global", kGlobal, "SCOTT", "cn=scott,o=example", true, false,
                          [](const nlohmann::json& a) {
                              EXPECT_EQ(a["identification"], "global");
                              EXPECT_EQ(a["directory"], "cn=scott,o=example");
                          }}),
    [](const testing::TestParamInfo<AdministratorCase>& info) { return info.param.name; });

TEST_F(AlterUserOverSimTest, ExternalAdministratorSignsInAsTheOperatingSystemAccount) {
    nlohmann::json state = files.Read();
    state["databases"]["DEMO"]["accounts"]["OPS$ALICE"]["may_alter_users"] = true;
    files.Write(state);
    AlterUserRequest request = AdministratorChange("DEMO", "", "", "SCOTT", kRegular, "");
    request.Lock = account::LockChoice::Lock;
    const Ran ran = Run(request);
    ASSERT_TRUE(Informed(ran)) << ran.reports.at(0).text;
    EXPECT_TRUE(AccountNow("SCOTT").value("locked", false));
}

struct NonAsciiCase {
    const char* name;
    bool advanced;
    const char* user;        // as typed
    const char* storedUser;  // as the dictionary keeps it
};

// Names the case in test output, rather than dumping its bytes.
void PrintTo(const NonAsciiCase& c, std::ostream* os) {
    *os << c.name;
}

// Most machines leave NLS_LANG unset, which a client takes as US7ASCII; the
// texts must still reach the database as typed.
class NonAsciiTest : public AlterUserOverSimTest, public testing::WithParamInterface<NonAsciiCase> {
protected:
    void SetUp() override {
        nlohmann::json state = files.Read();
        state["databases"]["DEMO"]["accounts"]["Jürgen"] =
            state["databases"]["DEMO"]["accounts"]["SCOTT"];
        files.Write(state);
    }

    EnvironmentVariable nlsLang{"NLS_LANG", nullptr};
};

TEST_P(NonAsciiTest, ANewPasswordSignsInAsTyped) {
    const NonAsciiCase& c = GetParam();
    const std::string password = "Grüße_1";
    AlterUserRequest request =
        c.advanced ? AdministratorChange("DEMO", "SYSTEM", "manager", c.user, kRegular, password)
                   : OwnPasswordChange("DEMO", c.user, "tiger", password);
    const Ran ran = Run(request);
    ASSERT_TRUE(Informed(ran)) << ran.reports.at(0).text;
    const std::string verifier = AccountNow(c.storedUser)["verifier"];
    EXPECT_EQ(verifier, sim::VerifierWithSaltOf(verifier, password));
    connection.AttachServer("DEMO");
    EXPECT_NO_THROW(connection.BeginSession(c.user, password));
    connection.DetachServer();
}

INSTANTIATE_TEST_SUITE_P(
    SimpleAndAdvanced, NonAsciiTest,
    testing::Values(NonAsciiCase{"OwnPassword", false, "SCOTT", "SCOTT"},
                    NonAsciiCase{"Administrator", true, "SCOTT", "SCOTT"},
                    NonAsciiCase{"OwnPasswordOfAQuotedName", false, "\"Jürgen\"", "Jürgen"},
                    NonAsciiCase{"AdministratorForAQuotedName", true, "\"Jürgen\"", "Jürgen"}),
    [](const testing::TestParamInfo<NonAsciiCase>& info) { return info.param.name; });

struct FailureCase {
    const char* name;
    std::function<AlterUserRequest()> request;
    std::optional<nlohmann::json> fault;
    std::int32_t code;
    const char* text;
};

// Names the case in test output, rather than dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class FailureRowTest : public AlterUserOverSimTest,
                       public testing::WithParamInterface<FailureCase> {};

TEST_P(FailureRowTest, LeavesTheAccountAsItWas) {
    const FailureCase& c = GetParam();
    if (c.fault) {
        AddFault(*c.fault);
    }
    nlohmann::json before = files.Accounts();
    AlterUserRequest request = c.request();
    const Ran ran = Run(request);
    ASSERT_EQ(ran.reports.size(), 1u);
    EXPECT_EQ(ran.reports[0].kind, Kind::DatabaseError);
    EXPECT_EQ(ran.reports[0].code, c.code);
    EXPECT_EQ(ran.reports[0].text, c.text);
    EXPECT_EQ(files.Accounts(), before);
}

AlterUserRequest LockScott(const char* database, const char* dba, const char* password) {
    AlterUserRequest request =
        AdministratorChange(database, dba, password, "SCOTT", kRegular, "lion");
    request.Lock = account::LockChoice::Lock;
    return request;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FailureRowTest,
    testing::Values(
        FailureCase{"AttachServer", [] { return LockScott("NOWHERE", "SYSTEM", "manager"); },
                    std::nullopt, 12154,
                    "ORA-12154: TNS:could not resolve the connect identifier specified"},
        FailureCase{"BeginSession", [] { return LockScott("DEMO", "SYSTEM", "wrong"); },
                    std::nullopt, 1017,
                    "Dba Connection failed with following error:\n"
                    "ORA-01017: invalid username/password; logon denied"},
        FailureCase{"BeginSessionWarning", [] { return LockScott("DEMO", "SOON_USER", "soon"); },
                    std::nullopt, 28002,
                    "Dba Connection failed with following error:\n"
                    "ORA-28002: the password will expire within 7 days"},
        FailureCase{"ChangePassword",
                    [] { return OwnPasswordChange("DEMO", "SCOTT", "wrong", "lion"); },
                    std::nullopt, 1017, "ORA-01017: invalid username/password; logon denied"},
        FailureCase{"ChangePasswordLocked",
                    [] { return OwnPasswordChange("DEMO", "LOCKED_USER", "locked", "lion"); },
                    std::nullopt, 28000, "ORA-28000: the account is locked"},
        FailureCase{"ExecuteStatementUnknownUser",
                    [] {
                        return AdministratorChange("DEMO", "SYSTEM", "manager", "NOBODY", kRegular,
                                                   "lion");
                    },
                    std::nullopt, 1918, "ORA-01918: user 'NOBODY' does not exist"},
        FailureCase{"ExecuteStatementNoPrivilege",
                    [] { return LockScott("DEMO", "SCOTT", "tiger"); }, std::nullopt, 1031,
                    "ORA-01031: insufficient privileges"},
        FailureCase{"ExecuteStatementFault", [] { return LockScott("DEMO", "SYSTEM", "manager"); },
                    // past the version probe's two executes
                    [] {
                        nlohmann::json fault =
                            sim::Fault("OCIStmtExecute", 1013,
                                       "ORA-01013: user requested cancel of current operation");
                        fault["skip"] = 2;
                        return fault;
                    }(),
                    1013, "ORA-01013: user requested cancel of current operation"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(AlterUserOverSimTest, ErrorTextsKeepTheirHelpLineAndLoseTheLineFeedAfterIt) {
    nlohmann::json state = files.Read();
    state["error_help_lines"] = true;
    files.Write(state);
    const std::string text =
        "ORA-01017: invalid username/password; logon denied\n"
        "Help: https://docs.oracle.com/error-help/db/ora-01017/";
    AlterUserRequest own = OwnPasswordChange("DEMO", "SCOTT", "wrong", "lion");
    const Ran ownRan = Run(own);
    ASSERT_EQ(ownRan.reports.size(), 1u);
    EXPECT_EQ(ownRan.reports[0].text, text);
    AlterUserRequest administrator = LockScott("DEMO", "SYSTEM", "wrong");
    const Ran administratorRan = Run(administrator);
    ASSERT_EQ(administratorRan.reports.size(), 1u);
    EXPECT_EQ(administratorRan.reports[0].text,
              "Dba Connection failed with following error:\n" + text);
}

TEST_F(AlterUserOverSimTest, AFailedProbeIsSilentAndTheChangeStillRuns) {
    AlterUserRequest request =
        AdministratorChange("NOVIEW", "SYSTEM", "manager", "SCOTT", kRegular, "");
    request.Lock = account::LockChoice::Lock;
    const Ran ran = Run(request);
    ASSERT_TRUE(Informed(ran)) << ran.reports.at(0).text;
    EXPECT_EQ(ran.outcome.oracle7, false);
    EXPECT_TRUE(AccountNow("SCOTT", "NOVIEW").value("locked", false));
}

TEST_F(AlterUserOverSimTest, Oracle7RefusesAnAccountOnlyChangeAndLeavesTheAccount) {
    nlohmann::json before = files.Accounts();
    AlterUserRequest request =
        AdministratorChange("ORA7", "SYSTEM", "manager", "SCOTT", kRegular, "");
    const Ran ran = Run(request);
    EXPECT_EQ(ran.outcome.oracle7, true);
    ASSERT_EQ(ran.reports.size(), 1u);
    EXPECT_EQ(ran.reports[0].kind, Kind::Warning);
    EXPECT_EQ(files.Accounts(), before);
}

TEST_F(AlterUserOverSimTest, Oracle7TakesANewPasswordWithoutTheAccountClause) {
    AlterUserRequest request =
        AdministratorChange("ORA7", "SYSTEM", "manager", "SCOTT", kRegular, "lion");
    const Ran ran = Run(request);
    ASSERT_TRUE(Informed(ran)) << ran.reports.at(0).text;
    nlohmann::json account = AccountNow("SCOTT", "ORA7");
    EXPECT_EQ(account["verifier"], sim::VerifierWithSaltOf(account["verifier"], "lion"));
}

TEST_F(AlterUserOverSimTest, AFailingEndSessionIsShownAfterTheChange) {
    AddFault(sim::Fault("OCISessionEnd", 3113, "ORA-03113: end-of-file on communication channel"));
    AlterUserRequest request = LockScott("DEMO", "SYSTEM", "manager");
    const Ran ran = Run(request);
    ASSERT_EQ(ran.reports.size(), 2u);
    EXPECT_EQ(ran.reports[0].kind, Kind::Information);
    EXPECT_EQ(ran.reports[1].kind, Kind::DatabaseError);
    EXPECT_EQ(ran.reports[1].code, 3113);
    EXPECT_TRUE(ran.outcome.changed);
    EXPECT_TRUE(AccountNow("SCOTT").value("locked", false));
}

}  // namespace
}  // namespace db
