// keyturn's commands run in this process over the stand-in database, with the
// passwords on a pipe as --passwords-from-stdin reads them: what each command changes,
// what it writes where, its exit status, and that refused input reaches no database.
// The alias listing reads tnsnames.ora files in a folder of the test's own.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "alias_test_files.h"
#include "db/oci_loader.h"
#include "environment_variable.h"
#include "keyturn_runner.h"
#include "product/keyturn_config.h"
#include "product/link_addresses.h"
#include "sim_state.h"
#include "terminal/input/password_prompts.h"
#include "terminal/keyturn.h"

namespace terminal {
namespace {

using testing::HasSubstr;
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

    // The client may have been loaded and initialised, which reaches no database.
    void ExpectNoAccountChanged() { EXPECT_EQ(files.Accounts(), before_) << "an account changed"; }

    void ExpectNothingContacted() {
        EXPECT_THAT(files.LogLines(), testing::Each(StartsWith("OCIInitialize ")))
            << "a database was contacted";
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
    AlterCase{"NewPassword", {"--password", "--unlock"}, "manager\nlion\nlion\n", "SCOTT",
              "User SCOTT changed: new password set, account unlocked",
              {{"locked", false}}, "lion"},
    // The lock state is left as it is: LOCKED_USER stays locked.
    AlterCase{"NewPasswordOnly", {"--password"}, "manager\nlion\nlion\n", "LOCKED_USER",
              "User LOCKED_USER changed: new password set", {{"locked", true}}, "lion"},
    AlterCase{"HashValueLockedAndExpired", {"--hash", "--lock", "--expire"},
              std::string("manager\n") + kHash + "\n" + kHash + "\n", "SCOTT",
              "User SCOTT changed: hash value set, account locked, password expired",
              {{"verifier", "S:0123456789ABCDEF0123456789ABCDEF01234567A1B2C3D4E5F6A7B8C9D0"},
               {"locked", true}, {"expired", true}}},
    AlterCase{"ExternalWithoutCertificate", {"--external"}, "manager\n", "SCOTT",
              "User SCOTT changed: identified externally",
              {{"identification", "external"}, {"certificate", ""}}},
    AlterCase{"ExternalWithCertificate", {"--external=CN=scott,O=example"}, "manager\n", "SCOTT",
              "User SCOTT changed: identified externally as 'CN=scott,O=example'",
              {{"identification", "external"}, {"certificate", "CN=scott,O=example"}}},
    AlterCase{"Global", {"--global", "cn=scott,o=example"}, "manager\n", "SCOTT",
              "User SCOTT changed: identified globally as 'cn=scott,o=example'",
              {{"identification", "global"}, {"directory", "cn=scott,o=example"}}},
    AlterCase{"LockOnly", {"--lock"}, "manager\n", "SCOTT", "User SCOTT changed: account locked",
              {{"locked", true}}, "tiger"},
    AlterCase{"UnlockOnly", {"--unlock"}, "manager\n", "LOCKED_USER",
              "User LOCKED_USER changed: account unlocked", {{"locked", false}}, "locked"},
    // Expiring alone leaves the lock state as it is.
    AlterCase{"ExpireOnly", {"--expire"}, "manager\n", "LOCKED_USER",
              "User LOCKED_USER changed: password expired",
              {{"locked", true}, {"expired", true}}},
    // A profile alone is a change; with the other clauses, one statement.
    AlterCase{"ProfileOnly", {"--profile", "APP_USERS"}, "manager\n", "SCOTT",
              "User SCOTT changed: profile APP_USERS", {{"profile", "APP_USERS"}}, "tiger"},
    AlterCase{"PasswordLockAndProfile", {"--password", "--lock", "--profile=APP_USERS"},
              "manager\nlion\nlion\n", "SCOTT",
              "User SCOTT changed: new password set, account locked, profile APP_USERS",
              {{"profile", "APP_USERS"}, {"locked", true}}, "lion"}),
    kCaseName);
// clang-format on

TEST_F(KeyturnTest, AProfileIsComposedShownAndJudgedByTheDatabase) {
    const std::vector<std::string> alter = {"alter", "SCOTT", "--dba", "SYSTEM",
                                            "--passwords-from-stdin"};
    // Oracle 7 knew profiles of resource limits, and takes the clause.
    const Ran dry =
        Keyturn(With(With(With(alter, "--database=DEMO,ORA7"), "--profile=APP_USERS"), "--dry-run"),
                "manager\n");
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_THAT(dry.out, HasSubstr("DEMO: would run: alter user SCOTT profile APP_USERS\n"));
    EXPECT_THAT(dry.out, HasSubstr("ORA7: would run: alter user SCOTT profile APP_USERS\n"));
    const Ran ora7 =
        Keyturn(With(With(alter, "--database=ORA7"), "--profile=APP_USERS"), "manager\n");
    EXPECT_EQ(ora7.status, 0) << ora7.err;
    EXPECT_EQ(AccountNow("SCOTT", "ORA7").value("profile", "DEFAULT"), "APP_USERS");

    const Ran unknown =
        Keyturn(With(With(alter, "--database=DEMO"), "--profile=NO_SUCH"), "manager\n");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_THAT(unknown.err, StartsWith("DEMO: ORA-02380"));
    EXPECT_EQ(AccountNow("SCOTT").value("profile", "DEFAULT"), "DEFAULT");

    const Ran malformed =
        Keyturn(With(With(alter, "--database=DEMO"), "--profile=APP USERS"), "manager\n");
    EXPECT_EQ(malformed.status, 2);
    EXPECT_THAT(malformed.err,
                StartsWith("keyturn: error: The profile is not a valid Oracle name"));
}

TEST_F(KeyturnTest, AnEmptyDbaSignsInWithExternalCredentialsAndReadsNoPassword) {
    nlohmann::json state = files.Read();
    state["databases"]["DEMO"]["accounts"]["OPS$ALICE"]["may_alter_users"] = true;
    files.Write(state);

    // Standard input is empty: nothing is read from it.
    const Ran ran =
        Keyturn({"alter", "SCOTT", "-d", "DEMO", "--dba", "", "--lock", "--passwords-from-stdin"});

    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, "DEMO: User SCOTT changed: account locked\n");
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
    // The core's refusal, with the command's help: no database was contacted.
    EXPECT_EQ(ran.err, std::string("keyturn: error: ") + c.text + "\nRun 'keyturn " + c.args[0] +
                           " --help' for more.\n");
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
                    {"alter", "scott; drop user system", "--dba", "SYSTEM", "--lock"},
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
                    "standard input ended before the administrator password (line 1 of 1)"},
        RefusalCase{"LineOverTheLimit",
                    {"passwd", "SCOTT"},
                    "tiger\n" + std::string(4097, 'x') + "\nlion\nlion\n",
                    "the new password (line 2 of 3) is longer than 4096 bytes"},
        RefusalCase{"EndlessLineWithoutALineFeed", With(kAlterScott, "--lock"),
                    std::string(60000, '\0'),
                    "the administrator password (line 1 of 1) is longer than 4096 bytes"},
        // Read whole, so refused by the checks.
        RefusalCase{"LinesAtTheLimit",
                    {"passwd", "SCOTT"},
                    "tiger\n" + std::string(4096, 'x') + "\n" + std::string(4095, 'x') + "\r\n",
                    "The new passwords do not match"}),
    kCaseName);

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    // What the message says, where a case pins it, and the help it points to.
    const char* text = nullptr;
    const char* help = "keyturn --help";
};

// Names the case in test output, rather than dumping its passwords.
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class UsageTest : public KeyturnTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(UsageTest, IsAUsageErrorThatContactsNothing) {
    const UsageCase& c = GetParam();
    const Ran ran = Keyturn(c.args, "manager\nlion\nlion\n");

    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, "");
    if (c.text != nullptr) {
        EXPECT_EQ(ran.err,
                  std::string("keyturn: error: ") + c.text + "\nRun '" + c.help + "' for more.\n");
    } else {
        EXPECT_THAT(ran.err, StartsWith("keyturn: error: "));
        EXPECT_THAT(ran.err, HasSubstr(c.help));
    }
    ExpectNothingContacted();
}

const char kPasswdHelp[] = "keyturn passwd --help";
const char kAlterHelp[] = "keyturn alter --help";
const char kNoDatabase[] = "-d names no database; leave -d out for the client's default one";

INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageTest,
    testing::Values(
        UsageCase{"NoCommand", {}, "a command is required"},
        UsageCase{"UnknownCommand", {"chpass", "SCOTT"}, "unknown command 'chpass'"},
        UsageCase{"UnknownTopic", {"help", "chpass"}, "unknown command 'chpass'"},
        UsageCase{
            "UnknownOption", {"passwd", "SCOTT", "--frob"}, "unknown option '--frob'", kPasswdHelp},
        // Named before the missing --dba, which would otherwise be all that is said.
        UsageCase{
            "UnknownOptionFirst", {"alter", "SCOTT", "-x"}, "unknown option '-x'", kAlterHelp},
        UsageCase{"NoUser", {"passwd"}, "USER is required", kPasswdHelp},
        UsageCase{
            "TwoUsers", {"passwd", "SCOTT", "OTHER"}, "unexpected argument 'OTHER'", kPasswdHelp},
        UsageCase{"OptionOfAnotherCommand",
                  {"passwd", "SCOTT", "--password"},
                  "unknown option '--password'",
                  kPasswdHelp},
        UsageCase{"NoDba", {"alter", "SCOTT", "--lock"}, nullptr, kAlterHelp},
        UsageCase{"PasswordOnTheCommandLine", With(kAlterScott, "--password=lion"), nullptr,
                  kAlterHelp},
        UsageCase{"FlagWithAValue", With(kAlterScott, "--json=yes"), nullptr, kAlterHelp},
        UsageCase{"TwoDbas", {"alter", "SCOTT", "--dba", "A", "--dba", "B"}, nullptr, kAlterHelp},
        UsageCase{"PasswordAndHash",
                  {"alter", "SCOTT", "--dba", "SYSTEM", "--password", "--hash"},
                  nullptr,
                  kAlterHelp},
        UsageCase{"ExternalAndGlobal",
                  {"alter", "SCOTT", "--dba", "SYSTEM", "--external", "--global", "cn=x"},
                  nullptr,
                  kAlterHelp},
        // A certificate name is given only as --external=CERT, as the manual page writes it.
        UsageCase{"ExternalTakesNoNextWord", With(With(kAlterScott, "--external"), "cn=x"),
                  "unexpected argument 'cn=x'", kAlterHelp},
        UsageCase{"LockAndUnlock",
                  {"alter", "SCOTT", "--dba", "SYSTEM", "--lock", "--unlock"},
                  nullptr,
                  kAlterHelp},
        UsageCase{"AliasesTakesNoArgument",
                  {"aliases", "DEMO"},
                  "unexpected argument 'DEMO'",
                  "keyturn aliases --help"},
        // A list that names nothing never falls back to the default database.
        UsageCase{"EmptyDatabaseList", {"passwd", "SCOTT", "-d", ""}, kNoDatabase, kPasswdHelp},
        UsageCase{"CommaOnly", {"passwd", "SCOTT", "-d", ","}, kNoDatabase, kPasswdHelp},
        UsageCase{"BlankList",
                  {"alter", "SCOTT", "--dba", "SYSTEM", "--lock", "-d", " , "},
                  kNoDatabase,
                  kAlterHelp},
        // The comma list does not take the user name after it.
        UsageCase{"CommaThenUser", {"passwd", "-d", ",", "SCOTT"}, kNoDatabase, kPasswdHelp},
        // A word that begins with '-' is an option the user meant, not a value.
        UsageCase{"OptionAfterDatabase",
                  {"passwd", "SCOTT", "-d", "--json"},
                  "-d needs a value, and '--json' is taken for an option; a value that begins "
                  "with '-' is written --database=--json",
                  kPasswdHelp},
        UsageCase{"NothingToChange", kAlterScott, "There is nothing to change", kAlterHelp},
        UsageCase{"NoJobs", {"passwd", "SCOTT", "--jobs", "0"}, nullptr, kPasswdHelp},
        UsageCase{"NoTime", With(With(kAlterScott, "--lock"), "--timeout=0"), nullptr, kAlterHelp},
        UsageCase{"OptionAfterDba",
                  {"alter", "SCOTT", "--dba", "--lock"},
                  "--dba needs a value, and '--lock' is taken for an option; a value that begins "
                  "with '-' is written --dba=--lock",
                  kAlterHelp}),
    kCaseName);

// The long form takes a value that begins with '-', which reaches the client as given.
TEST_F(KeyturnTest, AValueThatBeginsWithADashIsTakenInTheLongForm) {
    const Ran ran = Keyturn({"passwd", "SCOTT", "--database=--json", "--passwords-from-stdin"},
                            "tiger\nlion\nlion\n");

    EXPECT_EQ(ran.status, 1);
    EXPECT_THAT(ran.err, StartsWith("--json: ORA-12154"));
    EXPECT_THAT(files.LogLines(), testing::Contains(HasSubstr("alias=\"--json\"")));
}

struct LineEndCase {
    const char* name;
    std::string input;
    std::string password;
};

void PrintTo(const LineEndCase& c, std::ostream* os) {
    *os << c.name;
}

class LineEndTest : public KeyturnTest, public testing::WithParamInterface<LineEndCase> {};

TEST_P(LineEndTest, TakesOneCarriageReturnBeforeALineFeedAsPartOfTheLineEnd) {
    const Ran ran =
        Keyturn({"passwd", "-d", "DEMO", "SCOTT", "--passwords-from-stdin"}, GetParam().input);

    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(HasPassword("SCOTT", GetParam().password));
}

INSTANTIATE_TEST_SUITE_P(Files, LineEndTest,
                         testing::Values(LineEndCase{"CrLf", "tiger\r\nlion\r\nlion\r\n", "lion"},
                                         LineEndCase{"OnlyOneCarriageReturn",
                                                     "tiger\r\nli\ron\r\r\nli\ron\r\r\n",
                                                     "li\ron\r"},
                                         LineEndCase{"CarriageReturnAtTheEndWithoutALineFeed",
                                                     "tiger\nlion\r\nlion\r", "lion"}),
                         kCaseName);

// Passwords read from a file leave the rest of it to whoever reads on.
TEST_F(KeyturnTest, LeavesAFileAfterTheLastPasswordItRead) {
    const aliases::testing::TempFolder folder;
    folder.Write("input", "tiger\nlion\nlion\nthe rest\n");
    const int input = open((folder / "input").c_str(), O_RDONLY);
    ASSERT_GE(input, 0);
    std::ostringstream out;
    std::ostringstream err;
    Console console{out, err, input, "/nonexistent/tty", false};
    const char* argv[] = {"keyturn", "passwd", "-d", "DEMO", "SCOTT", "--passwords-from-stdin"};

    EXPECT_EQ(RunKeyturn(6, argv, console), 0) << err.str();
    EXPECT_EQ(lseek(input, 0, SEEK_CUR), 16);
    close(input);
}

struct FailedWriteCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    bool outFails;
    bool errFails;
    int status;
    std::string err;
};

void PrintTo(const FailedWriteCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedWriteTest : public KeyturnTest, public testing::WithParamInterface<FailedWriteCase> {};

// A stream without a buffer fails every write, as a full disk does.
TEST_P(FailedWriteTest, EndsWithAFailureStatus) {
    const FailedWriteCase& c = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    std::ostream failing(nullptr);

    const int status =
        RunOn(c.args, c.input, c.outFails ? failing : out, c.errFails ? failing : err);

    EXPECT_EQ(status, c.status);
    EXPECT_EQ(err.str(), c.err);
}

const std::vector<std::string> kPasswdDemo = {"passwd", "SCOTT", "-d", "DEMO",
                                              "--passwords-from-stdin"};

INSTANTIATE_TEST_SUITE_P(
    Streams, FailedWriteTest,
    testing::Values(
        FailedWriteCase{"ChangedWithoutOutput", kPasswdDemo, "tiger\nlion\nlion\n", true, false, 1,
                        "keyturn: error: standard output could not be written\n"},
        FailedWriteCase{"ChangedWithoutJson", With(kPasswdDemo, "--json"), "tiger\nlion\nlion\n",
                        true, false, 1, "keyturn: error: standard output could not be written\n"},
        FailedWriteCase{"HelpWithoutOutput",
                        {"--help"},
                        "",
                        true,
                        false,
                        1,
                        "keyturn: error: standard output could not be written\n"},
        FailedWriteCase{"ChangedWithoutErrors", kPasswdDemo, "tiger\nlion\nlion\n", false, true, 1,
                        ""},
        FailedWriteCase{"FailedWithoutOutput",
                        {"passwd", "SCOTT", "-d", "DEMO,NOWHERE", "--passwords-from-stdin"},
                        "tiger\nlion\nlion\n",
                        true,
                        false,
                        1,
                        "NOWHERE: ORA-12154: TNS:could not resolve the connect identifier "
                        "specified\nNOWHERE: see " +
                            Page(12154) +
                            "\nkeyturn: error: standard output could not be written\n"},
        FailedWriteCase{"RefusedWithoutErrors", kPasswdDemo, "tiger\n", false, true, 2, ""}),
    kCaseName);

// DEMO is named twice, the second time after a blank in its list: it changes once.
TEST_F(KeyturnTest, GoesOnAfterAFailingDatabaseAndSumsUp) {
    // One at a time, so that the lines come in the order given.
    const Ran ran = Keyturn({"passwd", "SCOTT", "-d", "DEMO,NOWHERE", "-d", "ORA7", "-d",
                             "NOVIEW, DEMO", "--jobs", "1", "--passwords-from-stdin"},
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
    EXPECT_EQ(ran.out, "DEMO: User SCOTT changed: account locked\n");
    EXPECT_EQ(ran.err, "DEMO: ORA-03113: end-of-file on communication channel\nDEMO: see " +
                           Page(3113) + "\n");
    EXPECT_TRUE(AccountNow("SCOTT").value("locked", false));
}

// An object with every field, for a case to change the ones it is about.
nlohmann::json JsonOutcome(const char* alias, const nlohmann::json& fields) {
    nlohmann::json object = {{"alias", alias},
                             {"ok", false},
                             {"code", 0},
                             {"message", ""},
                             {"changed", false},
                             {"dry_run", false},
                             {"password", false},
                             {"identified", nullptr},
                             {"locked", nullptr},
                             {"expired", false},
                             {"rollover_ended", false},
                             {"timed_out", false},
                             {"uncertain", false},
                             {"started", true},
                             {"interrupted", false}};
    object.update(fields);
    return object;
}

// The databases run at the same time, so their lines come in the order they end.
std::vector<nlohmann::json> ByAlias(std::vector<nlohmann::json> objects) {
    std::sort(objects.begin(), objects.end(),
              [](const auto& a, const auto& b) { return a.at("alias") < b.at("alias"); });
    return objects;
}

TEST_F(KeyturnTest, JsonGivesOneObjectPerDatabaseAndNothingElse) {
    const Ran ran = Keyturn({"alter", "SCOTT", "-d", "DEMO,ORA7,NOWHERE", "--dba", "SYSTEM",
                             "--lock", "--expire", "--json", "--passwords-from-stdin"},
                            "manager\n");

    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, "");
    const std::vector<nlohmann::json> expected = {
        JsonOutcome("DEMO", {{"ok", true},
                             {"message", "User SCOTT changed: account locked, password expired"},
                             {"changed", true},
                             {"statement", "alter user SCOTT account lock password expire"},
                             {"locked", true},
                             {"expired", true}}),
        JsonOutcome(
            "NOWHERE",
            {{"code", 12154},
             {"message", "ORA-12154: TNS:could not resolve the connect identifier specified"}}),
        JsonOutcome("ORA7", {{"message",
                              "Oracle 7 databases do not offer to lock accounts.Please "
                              "specify a password"}}),
    };
    EXPECT_EQ(ByAlias(JsonLines(ran.out)), expected);
}

TEST_F(KeyturnTest, JsonKeepsEveryLineOfAMessage) {
    const Ran ran =
        Keyturn({"alter", "SCOTT", "--dba", "SYSTEM", "--lock", "--json", "--passwords-from-stdin"},
                "wrong\n");

    EXPECT_EQ(nlohmann::json::parse(ran.out),
              JsonOutcome("", {{"code", 1017},
                               {"message",
                                "Dba Connection failed with following error:\n"
                                "ORA-01017: invalid username/password; logon denied"}}));
}

TEST_F(KeyturnTest, ShowsProgressOnlyToAPersonWatchingLines) {
    const std::vector<std::string> args = {"passwd", "SCOTT", "-d", "DEMO",
                                           "--passwords-from-stdin"};
    const std::string progress = "DEMO: contacting the database...";
    const std::string cleared = "\r" + std::string(progress.size(), ' ') + "\r";

    const Ran one = Keyturn(args, "tiger\nlion\nlion\n", true);
    EXPECT_EQ(one.err, progress + cleared);
    EXPECT_EQ(one.out, "DEMO: Password successfully changed\n");
    EXPECT_EQ(Keyturn(args, "lion\nbear\nbear\n", false).err, "");

    // Several at once: a count, redrawn in place and erased before each line and the summary.
    const Ran several =
        Keyturn({"passwd", "SCOTT", "-d", "DEMO,ORA7", "--jobs", "2", "--passwords-from-stdin"},
                "bear\nwolf\nwolf\n", true);
    EXPECT_THAT(several.err, HasSubstr("0/2 done, 2 running"));
    EXPECT_THAT(several.err, testing::EndsWith("\r"));
    EXPECT_THAT(several.out, testing::Not(HasSubstr("\r")));

    const Ran json = Keyturn(With(args, "--json"), "wolf\nlynx\nlynx\n", true);
    EXPECT_THAT(json.out, StartsWith("{\"alias\":\"DEMO\",\"ok\":true"));
    EXPECT_EQ(json.err, "");
}

// Databases that answer slowly or not at all, beside the demo's.
class FleetTest : public KeyturnTest {
protected:
    // A copy of DEMO under `name`, with `answering` merged into it.
    void AddDatabase(const std::string& name, const nlohmann::json& answering = {}) {
        nlohmann::json state = files.Read();
        nlohmann::json database = state["databases"]["DEMO"];
        database.update(answering);
        state["databases"][name] = database;
        files.Write(state);
        files.ClearLog();
        KeyturnTest::SetUp();
    }

    void StopAnsweringAt(const std::string& database, const std::string& call) {
        nlohmann::json state = files.Read();
        state["databases"][database]["stops_answering_at"] = call;
        files.Write(state);
        KeyturnTest::SetUp();
    }
};

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(FleetTest, RunsTheDatabasesAtOnceAndASilentOneDoesNotHoldTheOthers) {
    for (const char* name : {"DB1", "DB2", "DB3", "DB4"}) {
        AddDatabase(name, {{"answer_delay_ms", 100}});
    }
    AddDatabase("SILENT", {{"stops_answering_at", "OCIServerAttach"}});

    const Ran ran = Keyturn({"passwd", "SCOTT", "-d", "DB1,DB2,SILENT,NOWHERE,DB3,DB4", "--jobs",
                             "6", "--timeout", "3", "--passwords-from-stdin"},
                            "tiger\nlion\nlion\n");

    EXPECT_EQ(ran.status, 1);
    std::vector<std::string> out = LinesOf(ran.out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "4 changed, 2 failed");
    out.pop_back();
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out,
              (std::vector<std::string>{
                  "DB1: Password successfully changed", "DB2: Password successfully changed",
                  "DB3: Password successfully changed", "DB4: Password successfully changed"}));
    // Each line whole, each beginning with its database.
    std::vector<std::string> err = LinesOf(ran.err);
    std::sort(err.begin(), err.end());
    EXPECT_EQ(err, (std::vector<std::string>{
                       "NOWHERE: ORA-12154: TNS:could not resolve the connect identifier specified",
                       "NOWHERE: see " + Page(12154),
                       "SILENT: no answer within 3 s; nothing was changed"}));
    for (const char* name : {"DB1", "DB2", "DB3", "DB4"}) {
        EXPECT_TRUE(HasPassword("SCOTT", "lion", name)) << name;
    }
    EXPECT_TRUE(HasPassword("SCOTT", "tiger", "SILENT"));
}

struct UncertainCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    bool json;
};

void PrintTo(const UncertainCase& c, std::ostream* os) {
    *os << c.name;
}

class UncertainTest : public FleetTest, public testing::WithParamInterface<UncertainCase> {};

// The one case that cannot be known: the change went out and no answer came back. Each
// case runs as a test of its own, so that their timeouts pass side by side.
TEST_P(UncertainTest, TimeRunningOutAfterTheChangeWasSentIsSaidToBeUncertain) {
    const UncertainCase& c = GetParam();
    // The stand-in makes the change and never answers, as when the link fails right after.
    StopAnsweringAt("DEMO", "change");
    std::vector<std::string> args = c.args;
    // Time enough on a loaded machine to reach the change, which is what is tested.
    args.insert(args.end(), {"-d", "DEMO", "--timeout", "2", "--passwords-from-stdin"});
    if (c.json) {
        args.emplace_back("--json");
    }

    const Ran ran = Keyturn(args, c.input);

    EXPECT_EQ(ran.status, 1);
    if (c.json) {
        const std::vector<nlohmann::json> objects = JsonLines(ran.out);
        ASSERT_EQ(objects.size(), 1u) << ran.out;
        EXPECT_EQ(objects[0].at("ok"), false);
        EXPECT_EQ(objects[0].at("timed_out"), true);
        EXPECT_EQ(objects[0].at("uncertain"), true);
        EXPECT_EQ(ran.err, "");
    } else {
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(ran.err,
                  "DEMO: no answer within 2 s after the change was sent: it may or may not have "
                  "been made\n");
    }
    // It was made, though keyturn cannot know it.
    EXPECT_TRUE(AccountNow("SCOTT").value("locked", false) || HasPassword("SCOTT", "lion"));
}

const std::vector<std::string> kPasswdScott = {"passwd", "SCOTT"};
const std::vector<std::string> kLockScott = {"alter", "SCOTT", "--dba", "SYSTEM", "--lock"};

INSTANTIATE_TEST_SUITE_P(
    Changes, UncertainTest,
    testing::Values(UncertainCase{"Passwd", kPasswdScott, "tiger\nlion\nlion\n", false},
                    UncertainCase{"PasswdJson", kPasswdScott, "tiger\nlion\nlion\n", true},
                    UncertainCase{"Alter", kLockScott, "manager\n", false},
                    UncertainCase{"AlterJson", kLockScott, "manager\n", true}),
    kCaseName);

TEST_F(FleetTest, ADryRunSignsInChangesNothingAndMasksEverySecret) {
    const std::string fresh = "Fresh-Secret-77";
    const Ran alter = Keyturn({"alter", "SCOTT", "-d", "DEMO,ORA7", "--dba", "SYSTEM", "--password",
                               "--lock", "--dry-run", "--jobs", "1", "--passwords-from-stdin"},
                              "manager\n" + fresh + "\n" + fresh + "\n");
    // Oracle 7 could set the password but not lock the account: said before any change.
    EXPECT_EQ(alter.status, 1) << alter.err;
    EXPECT_EQ(alter.out,
              "DEMO: would run: alter user SCOTT identified by \"******\" account lock\n"
              "1 ready to change, 1 failed\n");
    EXPECT_EQ(alter.err,
              "ORA7: not locked: Oracle 7 databases have no account locking; would run: alter "
              "user SCOTT identified by \"******\" \n");
    EXPECT_THAT(files.CallNames(), testing::Contains("OCISessionBegin"));
    EXPECT_THAT(files.LogLines(), testing::Not(testing::Contains(HasSubstr("alter user"))));

    const Ran json = Keyturn({"alter", "SCOTT", "-d", "DEMO", "--dba", "SYSTEM", "--hash",
                              "--expire", "--dry-run", "--json", "--passwords-from-stdin"},
                             std::string("manager\n") + kHash + "\n" + kHash + "\n");
    EXPECT_EQ(JsonLines(json.out),
              (std::vector<nlohmann::json>{JsonOutcome(
                  "DEMO",
                  {{"ok", true},
                   {"dry_run", true},
                   {"message",
                    "would run: alter user SCOTT identified by values "
                    "'******'  password expire"},
                   {"statement", "alter user SCOTT identified by values '******'  password expire"},
                   {"password", true},
                   {"expired", true}})}));

    // One's own password: the sign-in proves the current one, even an expired one.
    const Ran own =
        Keyturn({"passwd", "SCOTT", "-d", "DEMO", "--dry-run", "--passwords-from-stdin"},
                "tiger\n" + fresh + "\n" + fresh + "\n");
    EXPECT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(own.out, "DEMO: current password accepted\n");
    const Ran expired =
        Keyturn({"passwd", "EXPIRED_USER", "-d", "DEMO", "--dry-run", "--passwords-from-stdin"},
                "expired\n" + fresh + "\n" + fresh + "\n");
    EXPECT_EQ(expired.out, "DEMO: current password accepted\n");
    const Ran wrong =
        Keyturn({"passwd", "SCOTT", "-d", "DEMO", "--dry-run", "--passwords-from-stdin"},
                "wrong\n" + fresh + "\n" + fresh + "\n");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_THAT(wrong.err, StartsWith("DEMO: ORA-01017"));

    for (const Ran* ran : {&alter, &json, &own, &expired, &wrong}) {
        EXPECT_EQ((ran->out + ran->err).find(fresh), std::string::npos);
        EXPECT_EQ((ran->out + ran->err).find("0123456789"), std::string::npos);
    }
    EXPECT_THAT(files.CallNames(), testing::Not(testing::Contains("OCIPasswordChange")));
    ExpectNoAccountChanged();
}

// A hostile server's text tries to write the clipboard, clear the line and forge a success.
TEST_F(KeyturnTest, ShowsControlCharactersOfServerAndCommandLineTextAsEscapes) {
    const std::string hostile =
        "ORA-01918: user '\x1b]52;c;Zm9v\x07' does not exist\r\x1b[2K\xc2\x9b"
        "DEMO: Password successfully changed";
    AddFault(db::sim::Fault("OCIPasswordChange", 1918, hostile));
    // One at a time, so that the lines come in the order given.
    const std::vector<std::string> args = {
        "passwd", "SCOTT", "-d", "DEMO,\x1b[2JX", "--jobs", "1", "--passwords-from-stdin"};

    const Ran lines = Keyturn(args, "tiger\nlion\nlion\n");
    EXPECT_EQ(lines.status, 1);
    EXPECT_EQ(lines.out, "0 changed, 2 failed\n");
    EXPECT_EQ(lines.err,
              "DEMO: ORA-01918: user '\\x1b]52;c;Zm9v\\x07' does not exist\\x0d\\x1b[2K"
              "\\xc2\\x9bDEMO: Password successfully changed\n"
              "DEMO: see " +
                  Page(1918) +
                  "\n"
                  "\\x1b[2JX: ORA-12154: TNS:could not resolve the connect identifier specified\n"
                  "\\x1b[2JX: see " +
                  Page(12154) + "\n");

    // JSON escapes them its own way, and keeps the text as the server gave it.
    AddFault(db::sim::Fault("OCIPasswordChange", 1918, hostile));
    const Ran json = Keyturn(With(args, "--json"), "tiger\nlion\nlion\n");
    const std::vector<nlohmann::json> objects = JsonLines(json.out);
    ASSERT_EQ(objects.size(), 2u) << json.out;
    EXPECT_EQ(objects[0]["message"], hostile);
    EXPECT_EQ(objects[1]["alias"], "\x1b[2JX");
    EXPECT_EQ(json.out.find('\x1b'), std::string::npos);
}

TEST_F(KeyturnTest, ShowsControlCharactersOfTheCommandLineInUsageErrors) {
    const Ran ran = Keyturn({"passwd", "SCOTT", "\x1b]52;c;Zm9v\x07"});

    EXPECT_EQ(ran.status, 2);
    EXPECT_THAT(ran.err, HasSubstr("\\x1b]52;c;Zm9v\\x07"));
    EXPECT_EQ(ran.err.find('\x1b'), std::string::npos) << ran.err;
    ExpectNothingContacted();
}

TEST(PasswordPrompts, ShowControlCharactersOfTheNamesAsEscapes) {
    account::AlterUserRequest request;
    request.Username = "SCOTT\x1b[2J";
    request.Advanced = true;
    request.DbaAccount = "SYS\rTEM";

    const std::vector<Prompt> prompts = PromptsFor(request, true);
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].text, "Administrator password for SYS\\x0dTEM: ");
    EXPECT_EQ(prompts[1].text, "New password for SCOTT\\x1b[2J: ");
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
    for (const std::vector<std::string>& asked :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"help"}}) {
        const Ran help = Keyturn(asked);
        EXPECT_EQ(help.status, 0);
        EXPECT_THAT(help.out, HasSubstr("passwd"));
        EXPECT_THAT(help.out, HasSubstr("alter"));
        EXPECT_THAT(help.out, HasSubstr("aliases"));
    }
    EXPECT_EQ(Keyturn({"help", "alter"}).out, Keyturn({"alter", "--help"}).out);

    for (const char* flag : {"--version", "-V"}) {
        const Ran version = Keyturn({flag});
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, std::string("keyturn ") + product::kVersion + "\n");
    }
}

TEST(KeyturnHelp, FitsEightyColumnsAndWritesOptionsAsTheManualPageDoes) {
    for (const std::vector<std::string>& asked : {std::vector<std::string>{"--help"},
                                                  {"passwd", "--help"},
                                                  {"alter", "--help"},
                                                  {"aliases", "--help"}}) {
        std::istringstream lines(Keyturn(asked).out);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 80u) << line;
        }
    }
    const std::string alter = Keyturn({"alter", "--help"}).out;
    EXPECT_THAT(alter, HasSubstr("  --external[=CERT] "));
    EXPECT_THAT(alter, HasSubstr("  --dba ACCOUNT "));
    EXPECT_THAT(alter, HasSubstr("  --lock "));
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

// The client would read a file over the cap, so the list is short of it: said on
// standard error, the list itself unchanged.
TEST_F(AliasesTest, NamesAFileItSkipsAndWhy) {
    folder_.Write("admin/tnsnames.ora", "BIG = (X = 1)\n#");
    std::filesystem::resize_file(tnsAdminFile_, aliases::kMaxFileSize);
    folder_.Write("user/.tnsnames.ora", "OVER = (X = 1)\n#");
    std::filesystem::resize_file(userFile_, aliases::kMaxFileSize + 1);
    const std::string skipped = "keyturn: " + userFile_ + ": skipped: larger than 32 MiB\n";

    const Ran plain = Keyturn({"aliases"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "BIG\n");
    EXPECT_EQ(plain.err, skipped);

    const Ran json = Keyturn({"aliases", "--json"});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(JsonLines(json.out),
              (std::vector<nlohmann::json>{{{"alias", "BIG"}, {"file", tnsAdminFile_}}}));
    EXPECT_EQ(json.err, skipped);
}

// An empty list with status 0 would let `-d "$(keyturn aliases | paste -sd,)"` go on.
TEST_F(AliasesTest, NoFileSaysWhereItLookedAndFails) {
    for (const bool json : {false, true}) {
        const Ran ran = Keyturn(json ? std::vector<std::string>{"aliases", "--json"}
                                     : std::vector<std::string>{"aliases"},
                                "", true);
        EXPECT_EQ(ran.status, 1);
        EXPECT_EQ(ran.out, "");
        const std::string besideTheClient =
            std::filesystem::path(db::OracleClientFile()).parent_path() /
            "network/admin/tnsnames.ora";
        EXPECT_EQ(ran.err, "keyturn: error: no tnsnames.ora file found; looked for:\n  " +
                               tnsAdminFile_ + "\n  " + besideTheClient + "\n  " + oracleHomeFile_ +
                               "\n  " + userFile_ + "\n");
    }
}

// As `ls` of an empty folder: no note, even to a person at a terminal.
TEST_F(AliasesTest, AFileWithoutAliasesListsNothing) {
    folder_.Write("user/.tnsnames.ora", "# none yet\n");

    const Ran ran = Keyturn({"aliases"}, "", true);
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, "");
}

TEST_F(AliasesTest, SaysWhenTheListCannotBeWritten) {
    folder_.Write("admin/tnsnames.ora", "SALES = (X = 1)\n");
    std::ostream full(nullptr);
    std::ostringstream err;
    Console console{full, err, -1, "/nonexistent/tty", false};
    const char* argv[] = {"keyturn", "aliases"};

    EXPECT_EQ(RunKeyturn(2, argv, console), 1);
    EXPECT_EQ(err.str(), "keyturn: error: standard output could not be written\n");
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
