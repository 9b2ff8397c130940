// keyturn status over the stand-in's demo database: what it reads of each kind of
// account, in lines and in JSON, what it refuses before any database, and that it
// changes nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "keyturn_runner.h"
#include "product/link_addresses.h"
#include "sim_state.h"

namespace terminal {
namespace {

using nlohmann::json;
using testing::HasSubstr;

class StatusTest : public testing::Test {
protected:
    void SetUp() override {
        std::ifstream demo(KEYTURN_DEMO_STATE);
        json state = json::parse(demo);
        // A second release 19 database beside DEMO, with the same accounts.
        state["databases"]["SALES"] = state["databases"]["DEMO"];
        files.Write(state);
        before_ = files.Accounts();
        files.ClearLog();
    }

    void ExpectNothingChanged() { EXPECT_EQ(files.Accounts(), before_) << "an account changed"; }

    db::sim::SimFiles files;

private:
    json before_;
};

struct KindCase {
    const char* user;
    json expected;  // the fields of the JSON object that tell the account's state
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.user;
}

class AccountKinds : public StatusTest, public testing::WithParamInterface<KindCase> {};

TEST_P(AccountKinds, ReadAsTheDictionaryKeepsThem) {
    const KindCase& c = GetParam();
    const Ran ran = Keyturn(
        {"status", c.user, "-d", "DEMO", "--dba", "SYSTEM", "--json", "--passwords-from-stdin"},
        "manager\n");

    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    const std::vector<json> objects = JsonLines(ran.out);
    ASSERT_EQ(objects.size(), 1u);
    json expected = {{"alias", "DEMO"}, {"ok", true},          {"code", 0},
                     {"message", ""},   {"exists", true},      {"timed_out", false},
                     {"started", true}, {"interrupted", false}};
    expected.update(c.expected);
    EXPECT_EQ(objects[0], expected);
    ExpectNothingChanged();
}

json State(const char* status, bool locked, bool timed, bool expired, bool grace,
           const json& expiry, const char* authentication) {
    return {{"account_status", status},
            {"locked", locked},
            {"lock_timed", timed},
            {"expired", expired},
            {"in_grace", grace},
            {"expiry_date", expiry},
            {"authentication", authentication},
            {"profile", "DEFAULT"},
            // Release 19.3 is older than gradual password rollover.
            {"in_rollover", nullptr},
            {"rollover_time", nullptr}};
}

INSTANTIATE_TEST_SUITE_P(
    , AccountKinds,
    testing::Values(
        KindCase{"scott", State("OPEN", false, false, false, false, "2027-06-30", "PASSWORD")},
        KindCase{"LOCKED_USER", State("LOCKED", true, false, false, false, nullptr, "PASSWORD")},
        KindCase{"TIMED_USER",
                 State("LOCKED(TIMED)", true, true, false, false, nullptr, "PASSWORD")},
        KindCase{"EXPIRED_USER",
                 State("EXPIRED", false, false, true, false, "2026-11-30", "PASSWORD")},
        KindCase{"SOON_USER",
                 State("EXPIRED(GRACE)", false, false, true, true, "2027-01-05", "PASSWORD")},
        KindCase{"OPS$ALICE", State("OPEN", false, false, false, false, nullptr, "EXTERNAL")},
        KindCase{"GUSER", State("OPEN", false, false, false, false, nullptr, "GLOBAL")}));

TEST_F(StatusTest, GivesALinePerDatabaseAndASummary) {
    const Ran ran = Keyturn(
        // One job at a time, so the lines come in the order the databases were named.
        {"status", "SOON_USER", "-d", "DEMO,SALES", "--dba", "SYSTEM", "--jobs", "1",
         "--passwords-from-stdin"},
        "manager\n");

    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out,
              "DEMO: SOON_USER: account status EXPIRED(GRACE), authentication PASSWORD, "
              "expiry date 2027-01-05, profile DEFAULT\n"
              "SALES: SOON_USER: account status EXPIRED(GRACE), authentication PASSWORD, "
              "expiry date 2027-01-05, profile DEFAULT\n"
              "2 shown, 0 failed\n");
    EXPECT_EQ(ran.err, "");
}

TEST_F(StatusTest, AMissingAccountFailsThatDatabaseOnly) {
    json state = files.Read();
    state["databases"]["SALES"]["accounts"].erase("GUSER");
    files.Write(state);
    const Ran lines = Keyturn(
        {"status", "GUSER", "-d", "DEMO,SALES", "--dba", "SYSTEM", "--passwords-from-stdin"},
        "manager\n");
    EXPECT_EQ(lines.status, 1);
    EXPECT_THAT(lines.out, HasSubstr("DEMO: GUSER: account status OPEN"));
    EXPECT_THAT(lines.out, HasSubstr("1 shown, 1 failed\n"));
    EXPECT_EQ(lines.err, "SALES: User GUSER does not exist\n");

    const Ran ran = Keyturn(
        {"status", "GUSER", "-d", "SALES", "--dba", "SYSTEM", "--json", "--passwords-from-stdin"},
        "manager\n");
    EXPECT_EQ(ran.status, 1);
    const std::vector<json> objects = JsonLines(ran.out);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]["ok"], false);
    EXPECT_EQ(objects[0]["exists"], false);
    EXPECT_EQ(objects[0]["code"], 0);
    EXPECT_EQ(objects[0]["message"], "User GUSER does not exist");
    EXPECT_EQ(objects[0]["account_status"], nullptr);
    EXPECT_EQ(ran.err, "");
}

TEST_F(StatusTest, AnAdministratorWhoMayNotReadTheViewGetsOraclesError) {
    const Ran lines = Keyturn(
        {"status", "SCOTT", "-d", "NOVIEW", "--dba", "NOVIEW_DBA", "--passwords-from-stdin"},
        "manager\n");
    EXPECT_EQ(lines.status, 1);
    EXPECT_EQ(lines.out, "");
    EXPECT_EQ(lines.err, "NOVIEW: ORA-00942: table or view does not exist\nNOVIEW: see " +
                             product::ErrorPageAddress(942) + "\n");

    const Ran ran = Keyturn({"status", "SCOTT", "-d", "NOVIEW", "--dba", "NOVIEW_DBA", "--json",
                             "--passwords-from-stdin"},
                            "manager\n");
    const std::vector<json> objects = JsonLines(ran.out);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]["ok"], false);
    EXPECT_EQ(objects[0]["code"], 942);
    // Unread, the account's existence is not claimed either way.
    EXPECT_EQ(objects[0]["exists"], false);
}

TEST_F(StatusTest, ADatabaseBeforeRelease11LacksAColumnAndFails) {
    const Ran ran =
        Keyturn({"status", "SCOTT", "-d", "ORA7", "--dba", "SYSTEM", "--passwords-from-stdin"},
                "manager\n");
    EXPECT_EQ(ran.status, 1);
    EXPECT_THAT(ran.err, HasSubstr("ORA7: ORA-00904: invalid identifier\n"));
}

TEST_F(StatusTest, ASilentDatabaseTimesOutWithoutHoldingTheOthers) {
    json state = files.Read();
    state["databases"]["SILENT"] = state["databases"]["DEMO"];
    // It signs in, then never answers the query.
    state["databases"]["SILENT"]["stops_answering_at"] = "OCIStmtExecute";
    files.Write(state);
    const Ran ran = Keyturn({"status", "SCOTT", "-d", "SILENT,DEMO,SALES", "--dba", "SYSTEM",
                             "--jobs", "3", "--timeout", "3", "--json", "--passwords-from-stdin"},
                            "manager\n");

    EXPECT_EQ(ran.status, 1);
    std::map<std::string, json> byAlias;
    for (const json& object : JsonLines(ran.out)) {
        byAlias[object["alias"]] = object;
    }
    ASSERT_EQ(byAlias.size(), 3u);
    EXPECT_EQ(byAlias["SILENT"]["ok"], false);
    EXPECT_EQ(byAlias["SILENT"]["timed_out"], true);
    EXPECT_EQ(byAlias["SILENT"]["message"], "no answer within 3 s; nothing was changed");
    for (const char* alias : {"DEMO", "SALES"}) {
        EXPECT_EQ(byAlias[alias]["account_status"], "OPEN") << alias;
        EXPECT_EQ(byAlias[alias]["timed_out"], false) << alias;
    }
    EXPECT_EQ(ran.err, "");
}

TEST_F(StatusTest, ExternalCredentialsAskForNoPassword) {
    json state = files.Read();
    state["databases"]["DEMO"]["accounts"]["OPS$ALICE"]["may_read_users"] = true;
    files.Write(state);
    // Standard input holds nothing to read: none is asked for.
    const Ran ran =
        Keyturn({"status", "SCOTT", "-d", "DEMO", "--dba", "", "--json", "--passwords-from-stdin"});

    EXPECT_EQ(ran.status, 0) << ran.err;
    const std::vector<json> objects = JsonLines(ran.out);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]["account_status"], "OPEN");
    EXPECT_THAT(files.LogLines(), testing::Contains(HasSubstr("OCI_CRED_EXT")));
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class StatusRefusals : public StatusTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(StatusRefusals, ContactNoDatabase) {
    const RefusalCase& c = GetParam();
    const Ran ran = Keyturn(c.args, c.input);

    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, "");
    EXPECT_THAT(ran.err, HasSubstr(c.message));
    // The client is loaded and initialised before any prompt; no database is attached.
    EXPECT_THAT(files.LogLines(), testing::Each(testing::StartsWith("OCIInitialize ")))
        << "a database was contacted";
}

INSTANTIATE_TEST_SUITE_P(
    , StatusRefusals,
    testing::Values(RefusalCase{"InvalidName",
                                {"status", "a\"b", "--dba", "SYSTEM", "--passwords-from-stdin"},
                                "manager\n",
                                "The username is not a valid Oracle user name"},
                    RefusalCase{"NoAdministrator", {"status", "SCOTT"}, "", "--dba is required"},
                    RefusalCase{"NoPassword",
                                {"status", "SCOTT", "--dba", "SYSTEM", "--passwords-from-stdin"},
                                "\n",
                                "Both a Dba account and password are needed"},
                    RefusalCase{"InputEnds",
                                {"status", "SCOTT", "--dba", "SYSTEM", "--passwords-from-stdin"},
                                "",
                                "administrator password"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terminal
