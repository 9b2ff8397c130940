// keyturn's commands run in this process over the stand-in database, with the
// passwords on a pipe as --passwords-from-stdin reads them: what each command changes,
// what it writes where, its exit status, and that refused input reaches no database.
// The alias listing reads tnsnames.ora files in a folder of the test's own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "alias_test_files.h"
#include "environment_variable.h"
#include "keyturn_config.h"
#include "keyturn_runner.h"
#include "product/link_addresses.h"
#include "sim_state.h"
#include "terminal/keyturn.h"

namespace terminal {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

std::vector<std::string> With(std::vector<std::string> args, const std::string& more) {
    args.push_back(more);
    return args;
}

std::string Page(int code) {
    return product::ErrorPageAddress(code);
}

const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

class KeyturnTest : public testing::Test {
protected:
    void SetUp() override { before_ = files.Accounts(); }

    nlohmann::json AccountNow(const std::string& name, const std::string& database = "DEMO") {
        return files.Account(files.Read(), database, name);
    }

    bool HasPassword(const std::string& name, const std::string& password,
                     const std::string& database = "DEMO") {
        const std::string verifier = AccountNow(name, database).value("verifier", "");
        return verifier == db::sim::VerifierWithSaltOf(verifier, password);
    }

    void AddFault(nlohmann::json fault) {
        nlohmann::json state = files.Read();
        state["faults"].push_back(std::move(fault));
        files.Write(state);
        before_ = files.Accounts();
    }

    void ExpectNothingContacted() {
        EXPECT_THAT(files.LogLines(), IsEmpty()) << "a database was contacted";
        EXPECT_EQ(files.Accounts(), before_) << "an account changed";
    }

    db::sim::SimFiles files;

private:
    nlohmann::json before_;
};

TEST_F(KeyturnTest, PasswdChangesTheOwnPasswordWithoutSigningIn) {
    const Ran ran =
        Keyturn({"passwd", "-d", "DEMO", "SCOTT", "--passwords-from-stdin"}, "tiger\nlion\nlion\n");

    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, "DEMO: Password successfully changed\n");
    EXPECT_EQ(ran.err, "");
    EXPECT_TRUE(HasPassword("SCOTT", "lion"));
    const std::vector<std::string> calls = files.CallNames();
    EXPECT_THAT(calls, testing::Contains("OCIPasswordChange"));
    EXPECT_THAT(calls, testing::Not(testing::Contains("OCISessionBegin")));
}

TEST_F(KeyturnTest, NoAliasReachesTheClientsDefaultDatabase) {
    const Ran ran = Keyturn({"passwd", "SCOTT", "--passwords-from-stdin"}, "tiger\nlion\nlion");

    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, "(default database): Password successfully changed\n");
    EXPECT_THAT(files.LogLines(), testing::Contains(HasSubstr("OCIServerAttach")));
    EXPECT_THAT(files.LogLines(), testing::Contains(HasSubstr("alias=\"\"")));
    EXPECT_TRUE(HasPassword("SCOTT", "lion"));
}

struct AlterCase {
    const char* name;
    std::vector<std::string> options;
    std::string input;
    const char* user;
    const char* message;
    // The account's fields afterwards that the change sets.
    nlohmann::json fields;
    // The password the account signs in with afterwards.
    const char* password = nullptr;
};

// Names the case in test output, rather than dumping its passwords.
void PrintTo(const AlterCase& c, std::ostream* os) {
    *os << c.name;
}

class AlterTest : public KeyturnTest, public testing::WithParamInterface<AlterCase> {};

TEST_P(AlterTest, ChangesTheAccountAsTheAdministrator) {
    const AlterCase& c = GetParam();
    std::vector<std::string> args = {
        "alter", c.user, "-d", "DEMO", "--dba", "SYSTEM", "--passwords-from-stdin"};
    args.insert(args.end(), c.options.begin(), c.options.end());

    const Ran ran = Keyturn(args, c.input);

    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, std::string("DEMO: ") + c.message + "\n");
    EXPECT_EQ(ran.err, "");
    const nlohmann::json account = files.Accounts()["DEMO"][c.user];
    for (const auto& [field, value] : c.fields.items()) {
        EXPECT_EQ(account[field], value) << field;
    }
    if (c.password != nullptr) {
        EXPECT_TRUE(HasPassword(c.user, c.password));
    }
}

const char kHash[] = "s:0123456789abcdef0123456789abcdef01234567a1b2c3d4e5f6a7b8c9d0";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Types, AlterTest, testing::Values(
    AlterCase{"NewPassword", {"--password"}, "manager\nlion\nlion\n", "SCOTT",
              "Password for user SCOTT successfully changed, account was unlocked",
              {{"locked", false}}, "lion"},
    AlterCase{"HashValueLockedAndExpired", {"--hash", "--lock", "--expire"},
              std::string("manager\n") + kHash + "\n" + kHash + "\n", "SCOTT",
              "Password for user SCOTT successfully changed, account was locked",
              {{"verifier", "S:0123456789ABCDEF0123456789ABCDEF01234567A1B2C3D4E5F6A7B8C9D0"},
               {"locked", true}, {"expired", true}}},
    AlterCase{"ExternalWithoutCertificate", {"--external"}, "manager\n", "SCOTT",
              "Password for user SCOTT made external",
              {{"identification", "external"}, {"certificate", ""}}},
    AlterCase{"ExternalWithCertificate", {"--external=CN=scott,O=example"}, "manager\n", "SCOTT",
              "Password for user SCOTT made external",
              {{"identification", "external"}, {"certificate", "CN=scott,O=example"}}},
    AlterCase{"Global", {"--global", "cn=scott,o=example"}, "manager\n", "SCOTT",
              "Password for user SCOTT made global",
              {{"identification", "global"}, {"directory", "cn=scott,o=example"}}},
    AlterCase{"LockOnly", {"--lock"}, "manager\n", "SCOTT", "User SCOTT was successfully locked",
              {{"locked", true}}, "tiger"},
    AlterCase{"UnlockByDefaultAndExpire", {"--expire"}, "manager\n", "LOCKED_USER",
              "User LOCKED_USER was successfully unlocked",
              {{"locked", false}, {"expired", true}}}),
    kCaseName);
// clang-format on

TEST_F(KeyturnTest, AnEmptyDbaSignsInWithExternalCredentialsAndReadsNoPassword) {
    nlohmann::json state = files.Read();
    state["databases"]["DEMO"]["accounts"]["OPS$ALICE"]["may_alter_users"] = true;
    files.Write(state);

    // Standard input is empty: nothing is read from it.
    const Ran ran =
        Keyturn({"alter", "SCOTT", "-d", "DEMO", "--dba", "", "--lock", "--passwords-from-stdin"});

    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, "DEMO: User SCOTT was successfully locked\n");
    EXPECT_THAT(files.LogLines(), testing::Contains(HasSubstr("cred=OCI_CRED_EXT")));
    EXPECT_TRUE(AccountNow("SCOTT").value("locked", false));
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    const char* text;
};

// Names the case in test output, rather than dumping its passwords.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusalTest : public KeyturnTest, public testing::WithParamInterface<RefusalCase> {};

// Every refusal is on two databases, and neither is contacted.
TEST_P(RefusalTest, RefusesTheInputBeforeAnyDatabase) {
    const RefusalCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-d", "DEMO,ORA7", "--passwords-from-stdin"});

    const Ran ran = Keyturn(args, c.input);

    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, std::string("keyturn: ") + c.text + "\n");
    ExpectNothingContacted();
}

const std::vector<std::string> kAlterScott = {"alter", "SCOTT", "--dba", "SYSTEM"};

// Refusals that no typed password can mend come with an empty standard input: they are
// made before any password is read.
INSTANTIATE_TEST_SUITE_P(
    Checks, RefusalTest,
    testing::Values(
        RefusalCase{"NoUsername", {"passwd", ""}, "", "A username is required"},
        RefusalCase{"NoCurrentPassword",
                    {"passwd", "SCOTT"},
                    "\nlion\nlion\n",
                    "Please specify the current and new passwords"},
        RefusalCase{
            "NoNewPassword", {"passwd", "SCOTT"}, "tiger\n\n\n", "Please specify a new password"},
        RefusalCase{"OwnPasswordsDiffer",
                    {"passwd", "SCOTT"},
                    "tiger\nlion\nLion\n",
                    "The new passwords do not match"},
        RefusalCase{"NotAnOracleName",
                    {"alter", "scott; drop user system", "--dba", "SYSTEM"},
                    "",
                    "The username is not a valid Oracle user name"},
        RefusalCase{"QuoteInTheName",
                    {"alter", "a\"b", "--dba", "SYSTEM", "--password"},
                    "",
                    "The username is not a valid Oracle user name"},
        RefusalCase{"DbaWithoutPassword", With(kAlterScott, "--lock"), "\n",
                    "Both a Dba account and password are needed"},
        RefusalCase{"HashValuesDifferInCase", With(kAlterScott, "--hash"),
                    "manager\nabcdef\nABCDEF\n", "The new passwords do not match"},
        RefusalCase{"PasswordWithDoubleQuote", With(kAlterScott, "--password"),
                    "manager\nli\"on\nli\"on\n",
                    "A password cannot contain a double quotation mark"},
        RefusalCase{"GlobalWithoutDirectory",
                    {"alter", "SCOTT", "--dba", "SYSTEM", "--global", ""},
                    "",
                    "Please provide a Directory Context"},
        RefusalCase{"TooFewLinesForPasswd",
                    {"passwd", "SCOTT"},
                    "tiger\nlion\n",
                    "standard input ended before the repeated new password (line 3 of 3)"},
        RefusalCase{"TooFewLinesForAlter", With(kAlterScott, "--hash"), "manager\n",
                    "standard input ended before the new hash value (line 2 of 3)"},
        RefusalCase{"NoLineForTheAdministrator", With(kAlterScott, "--unlock"), "",
                    "standard input ended before the administrator password (line 1 of 1)"}),
    kCaseName);

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
};

// Names the case in test output, rather than dumping its passwords.
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class UsageTest : public KeyturnTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(UsageTest, IsAUsageErrorThatContactsNothing) {
    const Ran ran = Keyturn(GetParam().args, "manager\nlion\nlion\n");

    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, "");
    EXPECT_THAT(ran.err, StartsWith("keyturn: "));
    EXPECT_THAT(ran.err, HasSubstr("--help"));
    ExpectNothingContacted();
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageTest,
    testing::Values(
        UsageCase{"NoCommand", {}}, UsageCase{"UnknownCommand", {"frobnicate"}},
        UsageCase{"NoUser", {"passwd"}}, UsageCase{"TwoUsers", {"passwd", "SCOTT", "OTHER"}},
        UsageCase{"OptionOfAnotherCommand", {"passwd", "SCOTT", "--password"}},
        UsageCase{"NoDba", {"alter", "SCOTT", "--lock"}},
        UsageCase{"PasswordOnTheCommandLine", With(kAlterScott, "--password=lion")},
        UsageCase{"FlagWithAValue", With(kAlterScott, "--json=yes")},
        UsageCase{"TwoDbas", {"alter", "SCOTT", "--dba", "A", "--dba", "B"}},
        UsageCase{"PasswordAndHash", {"alter", "SCOTT", "--dba", "SYSTEM", "--password", "--hash"}},
        UsageCase{"ExternalAndGlobal",
                  {"alter", "SCOTT", "--dba", "SYSTEM", "--external", "--global", "cn=x"}},
        UsageCase{"LockAndUnlock", {"alter", "SCOTT", "--dba", "SYSTEM", "--lock", "--unlock"}},
        UsageCase{"AliasesTakesNoArgument", {"aliases", "DEMO"}}),
    kCaseName);

// DEMO is named twice, the second time after a blank in its list: it changes once.
TEST_F(KeyturnTest, GoesOnAfterAFailingDatabaseAndSumsUp) {
    const Ran ran = Keyturn({"passwd", "SCOTT", "-d", "DEMO,NOWHERE", "-d", "ORA7", "-d",
                             "NOVIEW, DEMO", "--passwords-from-stdin"},
                            "tiger\nlion\nlion\n");

    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.out,
              "DEMO: Password successfully changed\n"
              "ORA7: Password successfully changed\n"
              "NOVIEW: Password successfully changed\n"
              "3 changed, 1 failed\n");
    EXPECT_EQ(ran.err,
              "NOWHERE: ORA-12154: TNS:could not resolve the connect identifier specified\n"
              "NOWHERE: see " +
                  Page(12154) + "\n");
    for (const char* database : {"DEMO", "ORA7", "NOVIEW"}) {
        EXPECT_TRUE(HasPassword("SCOTT", "lion", database)) << database;
    }
    EXPECT_TRUE(HasPassword("SCOTT", "tiger", "NOROWS"));
}

TEST_F(KeyturnTest, ShowsEachLineOfAFailedSignInWithTheErrorsPage) {
    const Ran ran = Keyturn(
        {"alter", "SCOTT", "-d", "DEMO", "--dba", "SYSTEM", "--lock", "--passwords-from-stdin"},
        "wrong\n");

    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err,
              "DEMO: Dba Connection failed with following error:\n"
              "DEMO: ORA-01017: invalid username/password; logon denied\n"
              "DEMO: see " +
                  Page(1017) + "\n");
    EXPECT_FALSE(AccountNow("SCOTT").value("locked", false));
}

TEST_F(KeyturnTest, AChangeMadeCountsEvenWhenSigningOutFails) {
    AddFault(
        db::sim::Fault("OCISessionEnd", 3113, "ORA-03113: end-of-file on communication channel"));

    const Ran ran = Keyturn(
        {"alter", "SCOTT", "-d", "DEMO", "--dba", "SYSTEM", "--lock", "--passwords-from-stdin"},
        "manager\n");

    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.out, "DEMO: User SCOTT was successfully locked\n");
    EXPECT_EQ(ran.err, "DEMO: ORA-03113: end-of-file on communication channel\nDEMO: see " +
                           Page(3113) + "\n");
    EXPECT_TRUE(AccountNow("SCOTT").value("locked", false));
}

TEST_F(KeyturnTest, JsonGivesOneObjectPerDatabaseAndNothingElse) {
    const Ran ran = Keyturn({"alter", "SCOTT", "-d", "DEMO,ORA7,NOWHERE", "--dba", "SYSTEM",
                             "--lock", "--json", "--passwords-from-stdin"},
                            "manager\n");

    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, "");
    const std::vector<nlohmann::json> expected = {
        {{"alias", "DEMO"},
         {"ok", true},
         {"code", 0},
         {"message", "User SCOTT was successfully locked"}},
        {{"alias", "ORA7"},
         {"ok", false},
         {"code", 0},
         {"message", "Oracle 7 databases do not offer to lock accounts.Please specify a password"}},
        {{"alias", "NOWHERE"},
         {"ok", false},
         {"code", 12154},
         {"message", "ORA-12154: TNS:could not resolve the connect identifier specified"}},
    };
    EXPECT_EQ(JsonLines(ran.out), expected);
}

TEST_F(KeyturnTest, JsonKeepsEveryLineOfAMessage) {
    const Ran ran =
        Keyturn({"alter", "SCOTT", "--dba", "SYSTEM", "--lock", "--json", "--passwords-from-stdin"},
                "wrong\n");

    EXPECT_EQ(nlohmann::json::parse(ran.out),
              (nlohmann::json{{"alias", ""},
                              {"ok", false},
                              {"code", 1017},
                              {"message",
                               "Dba Connection failed with following error:\n"
                               "ORA-01017: invalid username/password; logon denied"}}));
}

TEST_F(KeyturnTest, ShowsProgressOnlyToAPersonWatchingLines) {
    const std::vector<std::string> args = {"passwd", "SCOTT", "-d", "DEMO",
                                           "--passwords-from-stdin"};
    const std::string progress = "DEMO: contacting the database...";
    const std::string cleared = "\r" + std::string(progress.size(), ' ') + "\r";

    EXPECT_EQ(Keyturn(args, "tiger\nlion\nlion\n", true).out,
              progress + cleared + "DEMO: Password successfully changed\n");
    EXPECT_EQ(Keyturn(args, "lion\nbear\nbear\n", false).out,
              "DEMO: Password successfully changed\n");
    EXPECT_THAT(Keyturn(With(args, "--json"), "bear\nwolf\nwolf\n", true).out,
                StartsWith("{\"alias\":\"DEMO\",\"ok\":true"));
}

std::string FileText(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(KeyturnTest, LeavesNoPasswordInTheArgumentsOrTheEnvironment) {
    const std::string current = "tiger";
    const std::string fresh = "Zebra-4711-Fresh";
    const Ran ran = Keyturn({"passwd", "SCOTT", "-d", "DEMO", "--passwords-from-stdin"},
                            current + "\n" + fresh + "\n" + fresh + "\n");
    ASSERT_EQ(ran.status, 0) << ran.err;

    for (const char* path : {"/proc/self/cmdline", "/proc/self/environ"}) {
        const std::string text = FileText(path);
        EXPECT_EQ(text.find(fresh), std::string::npos) << path;
        EXPECT_EQ(text.find(current), std::string::npos) << path;
    }
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        EXPECT_EQ(variable.find(fresh), std::string::npos);
        EXPECT_EQ(variable.find(current), std::string::npos);
    }
}

TEST(KeyturnHelp, NamesTheCommandsAndTheVersion) {
    const Ran help = Keyturn({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("passwd"));
    EXPECT_THAT(help.out, HasSubstr("alter"));
    EXPECT_THAT(help.out, HasSubstr("aliases"));

    const Ran version = Keyturn({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("keyturn ") + product::kVersion + "\n");
}

// Every place the aliases are looked for is a folder of the test's own, so the machine's
// files never show; the client's own folder holds none.
class AliasesTest : public KeyturnTest {
protected:
    const aliases::testing::TempFolder folder_;
    const std::string tnsAdminFile_ = folder_ / "admin/tnsnames.ora";
    const std::string oracleHomeFile_ = folder_ / "oracle/network/admin/tnsnames.ora";
    const std::string userFile_ = folder_ / "user/.tnsnames.ora";

private:
    const db::EnvironmentVariable tnsAdmin_{"TNS_ADMIN", (folder_ / "admin").c_str()};
    const db::EnvironmentVariable oracleHome_{"ORACLE_HOME", (folder_ / "oracle").c_str()};
    const db::EnvironmentVariable home_{"HOME", (folder_ / "user").c_str()};
};

TEST_F(AliasesTest, ListsEachAliasAsWrittenOnceInTheOrderOfTheSearch) {
    folder_.Write("admin/tnsnames.ora",
                  "SALES, sales.example.com = (DESCRIPTION = (ADDRESS = (HOST = s)))\n"
                  "HR = (DESCRIPTION = (ADDRESS = (HOST = h)))\n");
    folder_.Write("oracle/network/admin/tnsnames.ora", "hr = (X = 2)\nFINANCE = (X = 2)\n");
    folder_.Write("user/.tnsnames.ora", "Sales = (X = 3)\nMine = (X = 3)\n");

    const Ran plain = Keyturn({"aliases"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "SALES\nsales.example.com\nHR\nFINANCE\nMine\n");
    EXPECT_EQ(plain.err, "");

    const Ran json = Keyturn({"aliases", "--json"});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.err, "");
    const std::vector<nlohmann::json> expected = {
        {{"alias", "SALES"}, {"file", tnsAdminFile_}},
        {{"alias", "sales.example.com"}, {"file", tnsAdminFile_}},
        {{"alias", "HR"}, {"file", tnsAdminFile_}},
        {{"alias", "FINANCE"}, {"file", oracleHomeFile_}},
        {{"alias", "Mine"}, {"file", userFile_}},
    };
    EXPECT_EQ(JsonLines(json.out), expected);
    ExpectNothingContacted();
}

// A damaged entry, binary garbage and a folder where a file should be.
TEST_F(AliasesTest, GivesWhatADamagedFileHolds) {
    folder_.Write("admin/tnsnames.ora",
                  "BROKEN = (DESCRIPTION = (ADDRESS = (HOST = h)\n"
                  "GOOD = (X = 1)\n%%% (((\n\x01\x02\xff\nLATER = (X = 2)\n");
    std::filesystem::create_directories(oracleHomeFile_);

    const Ran ran = Keyturn({"aliases"});
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.out, "GOOD\nLATER\n");
    EXPECT_EQ(ran.err, "");
}

// As `ls` of an empty folder: no note, even to a person at a terminal.
TEST_F(AliasesTest, NoFilesListNothing) {
    for (const bool json : {false, true}) {
        const Ran ran = Keyturn(json ? std::vector<std::string>{"aliases", "--json"}
                                     : std::vector<std::string>{"aliases"},
                                "", true);
        EXPECT_EQ(ran.status, 0);
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(ran.err, "");
    }
}

TEST_F(AliasesTest, SaysWhenTheListCannotBeWritten) {
    folder_.Write("admin/tnsnames.ora", "SALES = (X = 1)\n");
    std::ostream full(nullptr);
    std::ostringstream err;
    Console console{full, err, -1, "/nonexistent/tty", false};
    const char* argv[] = {"keyturn", "aliases"};

    EXPECT_EQ(RunKeyturn(2, argv, console), 1);
    EXPECT_EQ(err.str(), "keyturn: the aliases could not be written\n");
}

// The client decides what an alias resolves to; the files only offer names.
TEST_F(AliasesTest, ADatabaseInNoFileIsStillReached) {
    folder_.Write("admin/tnsnames.ora", "SALES = (X = 1)\n");

    const Ran ran =
        Keyturn({"passwd", "-d", "DEMO", "SCOTT", "--passwords-from-stdin"}, "tiger\nlion\nlion\n");

    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, "DEMO: Password successfully changed\n");
    EXPECT_TRUE(HasPassword("SCOTT", "lion"));
}

}  // namespace
}  // namespace terminal
