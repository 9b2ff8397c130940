#include "db/otl_connect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "account/version_probe.h"
#include "db/oci_loader.h"
#include "sim_state.h"

namespace db {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

const std::string kProbe(account::kVersionProbe);
const std::string kStatusQuery =
    "select account_status, to_char(expiry_date, 'YYYY-MM-DD') from dba_users "
    "where username = :name";

class OtlConnectTest : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(sim::LiveHandles(), 0) << "handles left behind"; }

    void AddFault(nlohmann::json fault) {
        nlohmann::json state = files.Read();
        state["faults"].push_back(std::move(fault));
        files.Write(state);
    }

    // The error an operation raises, or none.
    static std::optional<DatabaseError> ErrorOf(const std::function<void()>& operation) {
        try {
            operation();
        } catch (const DatabaseError& error) {
            return error;
        }
        return std::nullopt;
    }

    void SignIn(otl_connect& connection, const std::string& alias = "DEMO") {
        connection.AttachServer(alias);
        connection.BeginSession("SYSTEM", "manager");
    }

    sim::SimFiles files;
};

std::string LineOf(const std::vector<std::string>& lines, const std::string& call, int nth = 0) {
    for (const std::string& line : lines) {
        if (line.rfind(call + " ", 0) == 0 && nth-- == 0) {
            return line;
        }
    }
    return "";
}

TEST_F(OtlConnectTest, InitialisesTheClientOnce) {
    files.ClearLog();
    InitializeOracleClient();
    EXPECT_THAT(files.CallNames(), ElementsAre("OCIInitialize"));
    EXPECT_EQ(InitializationFailure(), "");
}

TEST_F(OtlConnectTest, AFailedInitialisationIsReportedByEveryLaterOperation) {
    AddFault(sim::Fault("OCIInitialize", 0, ""));
    InitializeOracleClient();
    const std::string expected =
        "The Oracle client library " +
        std::filesystem::canonical(std::getenv("ZEL_OCI_LIBRARY")).string() +
        " could not be initialised: OCIInitialize returned status -1 (OCI_ERROR).\n"
        "Make the client's folder findable through LD_LIBRARY_PATH or /etc/ld.so.conf.d, and "
        "check that ORACLE_HOME and NLS_LANG, where set, suit this client.";
    otl_connect connection;
    for (const std::function<void()>& operation : std::vector<std::function<void()>>{
             [&] { connection.AttachServer("DEMO"); },
             [&] { connection.BeginSession("SYSTEM", "manager"); },
             [&] { connection.ChangePassword("SCOTT", "tiger", "lion"); },
             [&] { connection.ExecuteStatement("alter user SCOTT account lock"); },
             [&] { connection.QueryNumber(kProbe, 8); }}) {
        std::optional<DatabaseError> error = ErrorOf(operation);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, 0);
        EXPECT_EQ(error->text, expected);
    }
    // Initialised after all, the client serves again.
    InitializeOracleClient();
    EXPECT_FALSE(ErrorOf([&] { SignIn(connection); }));
    connection.DetachServer();
}

TEST_F(OtlConnectTest, EachOperationMakesItsCallsInOrder) {
    otl_connect connection;
    struct Step {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> calls;
    };
    const std::vector<Step> steps = {
        {"AttachServer",
         [&] { connection.AttachServer("DEMO"); },
         {"OCIEnvNlsCreate", "OCIHandleAlloc", "OCIHandleAlloc", "OCIHandleAlloc",
          "OCIServerAttach", "OCIAttrSet", "OCIHandleAlloc"}},
        {"BeginSession",
         [&] { connection.BeginSession("SYSTEM", "manager"); },
         {"OCIAttrSet", "OCIAttrSet", "OCISessionBegin", "OCIAttrSet"}},
        {"QueryNumber",
         [&] { EXPECT_EQ(connection.QueryNumber(kProbe, 8), 19); },
         {"OCIHandleAlloc", "OCIHandleAlloc", "OCIStmtPrepare", "OCIStmtExecute", "OCIDefineByPos",
          "OCIStmtExecute", "OCIStmtFetch", "OCIHandleFree", "OCIHandleFree"}},
        {"QueryTextRow",
         [&] { EXPECT_TRUE(connection.QueryTextRow(kStatusQuery, ":name", "SCOTT", 2)); },
         {"OCIHandleAlloc", "OCIHandleAlloc", "OCIStmtPrepare", "OCIBindByName", "OCIStmtExecute",
          "OCIDefineByPos", "OCIDefineByPos", "OCIStmtExecute", "OCIStmtFetch", "OCIHandleFree",
          "OCIHandleFree"}},
        {"ExecuteStatement",
         [&] { connection.ExecuteStatement("alter user SCOTT account unlock"); },
         {"OCIHandleAlloc", "OCIHandleAlloc", "OCIStmtPrepare", "OCIStmtExecute", "OCIAttrGet",
          "OCIHandleFree", "OCIHandleFree"}},
        {"EndSession", [&] { connection.EndSession(); }, {"OCISessionEnd"}},
        {"ChangePassword",
         [&] { connection.ChangePassword("SCOTT", "tiger", "lion"); },
         {"OCIAttrSet", "OCIPasswordChange"}},
        {"DetachServer",
         [&] { connection.DetachServer(); },
         {"OCIServerDetach", "OCIHandleFree", "OCIHandleFree", "OCIHandleFree", "OCIHandleFree",
          "OCIHandleFree"}},
    };
    for (const Step& step : steps) {
        files.ClearLog();
        step.run();
        EXPECT_THAT(files.CallNames(), ElementsAreArray(step.calls)) << step.name;
    }
}

TEST_F(OtlConnectTest, CallsCarryTheModesAndCountsThatMatter) {
    otl_connect connection;
    SignIn(connection);
    // Our texts are UTF-8, whatever NLS_LANG says.
    EXPECT_THAT(LineOf(files.LogLines(), "OCIEnvNlsCreate"), HasSubstr("charset=873 ncharset=873"));
    files.ClearLog();
    connection.QueryNumber(kProbe, 8);
    connection.ExecuteStatement("alter user SCOTT account unlock");
    connection.EndSession();
    connection.ChangePassword("SCOTT", "tiger", "lion");
    connection.DetachServer();
    const std::vector<std::string> lines = files.LogLines();
    EXPECT_THAT(LineOf(lines, "OCIStmtPrepare"), HasSubstr("OCI_NTV_SYNTAX"));
    // Queries run with no iterations, both to describe and to execute.
    EXPECT_THAT(LineOf(lines, "OCIStmtExecute", 0), HasSubstr("iters=0"));
    EXPECT_THAT(LineOf(lines, "OCIStmtExecute", 0), HasSubstr("OCI_DESCRIBE_ONLY"));
    EXPECT_THAT(LineOf(lines, "OCIStmtExecute", 1), HasSubstr("iters=0"));
    EXPECT_THAT(LineOf(lines, "OCIStmtExecute", 1), HasSubstr("mode=OCI_DEFAULT"));
    EXPECT_THAT(LineOf(lines, "OCIDefineByPos"), HasSubstr("SQLT_STR"));
    EXPECT_THAT(LineOf(lines, "OCIStmtExecute", 2), HasSubstr("iters=1"));
    EXPECT_THAT(LineOf(lines, "OCIPasswordChange"), HasSubstr("OCI_AUTH"));
    for (const std::string& line : lines) {
        EXPECT_THAT(line, testing::Not(HasSubstr("tiger")));
        EXPECT_THAT(line, testing::Not(HasSubstr("lion")));
    }
}

TEST_F(OtlConnectTest, QueriesATextRowWithItsValueBound) {
    otl_connect connection;
    SignIn(connection);
    files.ClearLog();
    EXPECT_EQ(connection.QueryTextRow(kStatusQuery, ":name", "LOCKED_USER", 2),
              (TextRow{"LOCKED", std::nullopt}));
    EXPECT_EQ(connection.QueryTextRow(kStatusQuery, ":name", "NOBODY", 2), std::nullopt);
    const std::vector<std::string> lines = files.LogLines();
    EXPECT_THAT(LineOf(lines, "OCIBindByName"), HasSubstr("placeholder=\":name\""));
    EXPECT_THAT(LineOf(lines, "OCIBindByName"), HasSubstr("SQLT_CHR"));
    // Bound, the value never becomes part of the statement's text.
    EXPECT_THAT(LineOf(lines, "OCIStmtPrepare"), testing::Not(HasSubstr("LOCKED_USER")));
    connection.DetachServer();

    // Without a placeholder nothing is bound: the client would refuse a name the query lacks.
    SignIn(connection);
    files.ClearLog();
    EXPECT_EQ(connection.QueryTextRow("select account_status from user_users", "", "", 1),
              (TextRow{"OPEN"}));
    EXPECT_THAT(files.CallNames(), testing::Not(testing::Contains("OCIBindByName")));
    connection.DetachServer();

    SignIn(connection, "NOVIEW");
    const auto refused =
        ErrorOf([&] { connection.QueryTextRow(kStatusQuery, ":name", "SCOTT", 2); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, 942);
}

TEST_F(OtlConnectTest, SignsInWithDatabaseOrExternalCredentials) {
    otl_connect connection;
    SignIn(connection);
    EXPECT_TRUE(connection.SignedIn());
    EXPECT_THAT(LineOf(files.LogLines(), "OCISessionBegin"), HasSubstr("OCI_CRED_RDBMS"));
    connection.EndSession();
    EXPECT_FALSE(connection.SignedIn());

    files.ClearLog();
    connection.AttachServer("DEMO");
    connection.BeginSession("", "");
    EXPECT_TRUE(connection.SignedIn());
    EXPECT_THAT(LineOf(files.LogLines(), "OCISessionBegin"), HasSubstr("OCI_CRED_EXT"));
}

TEST_F(OtlConnectTest, AttachingClearsTheSignedInFlag) {
    otl_connect connection;
    SignIn(connection);
    connection.AttachServer("DEMO");
    EXPECT_FALSE(connection.SignedIn());
}

struct ErrorCase {
    const char* name;
    std::function<void(otl_connect&)> operation;
    std::int32_t code;
    const char* text;
};

// Names the case in test output, rather than dumping its bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class OtlConnectErrorTest : public OtlConnectTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(OtlConnectErrorTest, ReachesTheCallerWithTheClientsCodeAndText) {
    otl_connect connection;
    std::optional<DatabaseError> error = ErrorOf([&] { GetParam().operation(connection); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, GetParam().code);
    EXPECT_EQ(error->text, GetParam().text);
}

void AttachTo(otl_connect& connection, const char* alias) {
    connection.AttachServer(alias);
}

INSTANTIATE_TEST_SUITE_P(
    Oracle, OtlConnectErrorTest,
    testing::Values(
        ErrorCase{"UnknownAlias", [](otl_connect& c) { c.AttachServer("NOWHERE"); }, 12154,
                  "ORA-12154: TNS:could not resolve the connect identifier specified\n"},
        ErrorCase{"WrongPassword",
                  [](otl_connect& c) {
                      AttachTo(c, "DEMO");
                      c.BeginSession("SCOTT", "lion");
                  },
                  1017, "ORA-01017: invalid username/password; logon denied\n"},
        ErrorCase{"Locked",
                  [](otl_connect& c) {
                      AttachTo(c, "DEMO");
                      c.BeginSession("LOCKED_USER", "locked");
                  },
                  28000, "ORA-28000: the account is locked\n"},
        ErrorCase{"Expired",
                  [](otl_connect& c) {
                      AttachTo(c, "DEMO");
                      c.BeginSession("EXPIRED_USER", "expired");
                  },
                  28001, "ORA-28001: the password has expired\n"},
        ErrorCase{"WrongOldPassword",
                  [](otl_connect& c) {
                      AttachTo(c, "DEMO");
                      c.ChangePassword("SCOTT", "lion", "tiger2");
                  },
                  1017, "ORA-01017: invalid username/password; logon denied\n"},
        ErrorCase{"NoPrivilege",
                  [](otl_connect& c) {
                      AttachTo(c, "DEMO");
                      c.BeginSession("SCOTT", "tiger");
                      c.ExecuteStatement("alter user SYSTEM account lock");
                  },
                  1031, "ORA-01031: insufficient privileges\n"},
        ErrorCase{"UnknownUser",
                  [](otl_connect& c) {
                      AttachTo(c, "DEMO");
                      c.BeginSession("SYSTEM", "manager");
                      c.ExecuteStatement("alter user NOBODY account lock");
                  },
                  1918, "ORA-01918: user 'NOBODY' does not exist\n"},
        ErrorCase{"ViewNotReadable",
                  [](otl_connect& c) {
                      AttachTo(c, "NOVIEW");
                      c.BeginSession("SYSTEM", "manager");
                      c.QueryNumber(kProbe, 8);
                  },
                  942, "ORA-00942: table or view does not exist\n"},
        ErrorCase{"EndWithoutSession", [](otl_connect& c) { c.EndSession(); }, 1012,
                  "ORA-01012: not logged on"},
        ErrorCase{"StatementWithoutServer",
                  [](otl_connect& c) { c.ExecuteStatement("alter user SCOTT account lock"); }, 3114,
                  "ORA-03114: not connected to ORACLE"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST_F(OtlConnectTest, AWarningAtSignInSignsInAndThenRaises) {
    otl_connect connection;
    connection.AttachServer("DEMO");
    std::optional<DatabaseError> error =
        ErrorOf([&] { connection.BeginSession("SOON_USER", "soon"); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, 28002);
    EXPECT_EQ(error->text, "ORA-28002: the password will expire within 7 days\n");
    EXPECT_TRUE(connection.SignedIn());
    EXPECT_THAT(files.CallNames(), testing::Contains("OCIAttrSet").Times(4));
}

TEST_F(OtlConnectTest, KeepsTheClientsTextExactlyUpTo999Bytes) {
    const std::string longText = "ORA-20001: " + std::string(1200, 'x') + "\n";
    const std::string exact = "ORA-20002: two\nlines, trailing blank ";
    AddFault(sim::Fault("OCIStmtExecute", 20001, longText));
    otl_connect connection;
    SignIn(connection);
    std::optional<DatabaseError> error =
        ErrorOf([&] { connection.ExecuteStatement("alter user SCOTT account lock"); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, 20001);
    EXPECT_EQ(error->text, longText.substr(0, 999));

    AddFault(sim::Fault("OCIStmtExecute", -2147483647 - 1, exact));
    SignIn(connection);  // the stand-in reads its faults as an environment is made
    error = ErrorOf([&] { connection.ExecuteStatement("alter user SCOTT account lock"); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, -2147483647 - 1);
    EXPECT_EQ(error->text, exact + "\n");
}

TEST_F(OtlConnectTest, AFailureWithoutARecordGivesCodeZeroAndNoText) {
    AddFault(sim::Fault("OCIServerAttach", 0, ""));
    otl_connect connection;
    std::optional<DatabaseError> error = ErrorOf([&] { connection.AttachServer("DEMO"); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, 0);
    EXPECT_EQ(error->text, "");
}

TEST_F(OtlConnectTest, QueryNumberReadsTheFirstRowOrGivesTheDefault) {
    struct {
        const char* alias;
        int expected;
    } cases[] = {{"DEMO", 19}, {"ORA7", 7}, {"NOROWS", 8}};
    for (const auto& c : cases) {
        otl_connect connection;
        SignIn(connection, c.alias);
        EXPECT_EQ(connection.QueryNumber(kProbe, 8), c.expected) << c.alias;
    }
}

TEST_F(OtlConnectTest, EndSessionRaisesOnlyWhenNothingElseHasSinceTheOperationBegan) {
    AddFault(sim::Fault("OCIStmtExecute", 1918, "ORA-01918: user 'NOBODY' does not exist"));
    AddFault(sim::Fault("OCISessionEnd", 3113, "ORA-03113: end-of-file on communication channel"));
    otl_connect connection;
    SignIn(connection);
    EXPECT_TRUE(ErrorOf([&] { connection.ExecuteStatement("alter user SCOTT account lock"); }));
    // The statement's failure was the operation's one error.
    EXPECT_FALSE(ErrorOf([&] { connection.EndSession(); }));
    EXPECT_FALSE(connection.SignedIn());

    AddFault(sim::Fault("OCISessionEnd", 3113, "ORA-03113: end-of-file on communication channel"));
    SignIn(connection);
    connection.ExecuteStatement("alter user SCOTT account lock");
    std::optional<DatabaseError> error = ErrorOf([&] { connection.EndSession(); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, 3113);
    EXPECT_FALSE(connection.SignedIn());
}

struct AttachFailure {
    const char* call;
    int skip;  // matching calls let through first
    std::int32_t code;
};

// Names the case in test output, rather than dumping its bytes.
void PrintTo(const AttachFailure& c, std::ostream* os) {
    *os << c.call << "+" << c.skip;
}

class FailedAttachTest : public OtlConnectTest,
                         public testing::WithParamInterface<AttachFailure> {};

TEST_P(FailedAttachTest, DetachFreesWhatTheAttachAllocated) {
    nlohmann::json fault = sim::Fault(GetParam().call, 12541, "ORA-12541: TNS:no listener");
    fault["skip"] = GetParam().skip;
    AddFault(fault);
    otl_connect connection;
    std::optional<DatabaseError> error = ErrorOf([&] { connection.AttachServer("DEMO"); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, GetParam().code);
    connection.DetachServer();
    EXPECT_EQ(sim::LiveHandles(), 0);
    EXPECT_FALSE(connection.SignedIn());
    // Nothing is left that a second detach could free twice.
    files.ClearLog();
    connection.DetachServer();
    EXPECT_THAT(files.CallNames(), testing::IsEmpty());
}

// An environment that could not be made holds no record to read.
INSTANTIATE_TEST_SUITE_P(AtEachStep, FailedAttachTest,
                         testing::Values(AttachFailure{"OCIEnvNlsCreate", 0, 0},
                                         AttachFailure{"OCIHandleAlloc", 0, 12541},
                                         AttachFailure{"OCIHandleAlloc", 1, 12541},
                                         AttachFailure{"OCIHandleAlloc", 2, 12541},
                                         AttachFailure{"OCIServerAttach", 0, 12541},
                                         AttachFailure{"OCIAttrSet", 0, 12541},
                                         AttachFailure{"OCIHandleAlloc", 3, 12541}));

TEST_F(OtlConnectTest, DestructionEndsTheSessionAndDetaches) {
    {
        otl_connect connection;
        SignIn(connection);
        files.ClearLog();
    }
    EXPECT_THAT(files.CallNames(),
                ElementsAre("OCISessionEnd", "OCIServerDetach", "OCIHandleFree", "OCIHandleFree",
                            "OCIHandleFree", "OCIHandleFree", "OCIHandleFree"));
}

TEST_F(OtlConnectTest, DestructionRaisesNothingWhenTheClientFails) {
    AddFault(sim::Fault("OCISessionEnd", 3113, "ORA-03113: end-of-file on communication channel"));
    nlohmann::json detach = sim::Fault("OCIServerDetach", 3113, "ORA-03113: end-of-file");
    AddFault(detach);
    otl_connect connection;
    SignIn(connection);
}

}  // namespace
}  // namespace db
