// Gradual password rollover on the release 21 demo database: a change under a profile
// with a rollover time lets the password before it sign in too until the period ends,
// by time or by ALTER USER ... EXPIRE PASSWORD ROLLOVER PERIOD.

#include <cstdlib>

#include "sim_fixture.h"

namespace simtest {
namespace {

using namespace oci;

// APP_USER/app is in APP_USERS, whose rollover time on DEMO21 is one day.
constexpr const char* kStart = "2027-01-05T10:00:00Z";

class RolloverTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        use_demo_state();
        at(kStart);
    }

    void TearDown() override {
        SimTest::TearDown();
        ::unsetenv("OCISIM_NOW");
    }

    static void at(const char* utc) { ::setenv("OCISIM_NOW", utc, 1); }

    void as_system(const char* alias = "DEMO21") {
        ASSERT_EQ(connect(alias, "system", "manager").status, OCI_SUCCESS);
    }

    // Whether `password` signs in as APP_USER now, on a connection of its own.
    bool signs_in(const std::string& password, const char* alias = "DEMO21") {
        const bool in = connect(alias, "app_user", password).status == OCI_SUCCESS;
        close();
        return in;
    }

    std::string status(const char* alias = "DEMO21") {
        as_system(alias);
        return user_column("account_status", "APP_USER");
    }

    void set_password(const std::string& password, const char* alias = "DEMO21") {
        as_system(alias);
        ASSERT_EQ(run("alter user app_user identified by \"" + password + "\"").status,
                  OCI_SUCCESS);
    }
};

TEST_F(RolloverTest, AChangeLetsBothPasswordsSignInForTheRolloverTime) {
    EXPECT_EQ(status(), "OPEN");
    set_password("fresh");
    EXPECT_EQ(status(), "OPEN & IN ROLLOVER");
    EXPECT_TRUE(signs_in("app"));
    EXPECT_TRUE(signs_in("fresh"));
    EXPECT_FALSE(signs_in("other"));
    at("2027-01-06T09:59:59Z");
    EXPECT_TRUE(signs_in("app"));
    at("2027-01-06T10:00:00Z");
    EXPECT_FALSE(signs_in("app"));
    EXPECT_TRUE(signs_in("fresh"));
    EXPECT_EQ(status(), "OPEN");
}

TEST_F(RolloverTest, TheUsersOwnChangeBeginsItTooAndTakesEitherPasswordAsTheOldOne) {
    ASSERT_EQ(attach("DEMO21").status, OCI_SUCCESS);
    ASSERT_EQ(change_password("app_user", "app", "second").status, OCI_SUCCESS);
    close();
    at("2027-01-05T22:00:00Z");
    ASSERT_EQ(attach("DEMO21").status, OCI_SUCCESS);
    ASSERT_EQ(change_password("app_user", "app", "third").status, OCI_SUCCESS);
    close();
    // The period keeps the end the first change gave it; the password before the
    // period and the newest sign in, the one between them no longer.
    EXPECT_TRUE(signs_in("app"));
    EXPECT_TRUE(signs_in("third"));
    EXPECT_FALSE(signs_in("second"));
    at("2027-01-06T10:00:00Z");
    EXPECT_FALSE(signs_in("app"));
    EXPECT_TRUE(signs_in("third"));
}

TEST_F(RolloverTest, TheUserReadsHisOwnRolloverFromUserUsers) {
    ASSERT_EQ(attach("DEMO21").status, OCI_SUCCESS);
    // The change signs in with the new password, as the client does in this mode.
    ASSERT_EQ(change_password("app_user", "app", "second").status, OCI_SUCCESS);
    EXPECT_EQ(first_text("select account_status from user_users"), "OPEN & IN ROLLOVER");
}

TEST_F(RolloverTest, TheProfilesRolloverTimeReadsFromDbaProfilesWhereTheReleaseHasIt) {
    const std::string query =
        "select limit from dba_profiles where profile = :p and resource_name = "
        "'PASSWORD_ROLLOVER_TIME'";
    struct Case {
        const char* alias;
        const char* profile;
        const char* limit;
    };
    for (const Case& c :
         {Case{"DEMO21", "APP_USERS", "1"}, Case{"DEMO21", "DEFAULT", "0"},
          Case{"DEMO21", "app_users", "no row"}, Case{"DEMO", "APP_USERS", "no row"},
          Case{"ORA7", "APP_USERS", "no row"}}) {
        as_system(c.alias);
        EXPECT_EQ(first_text(query, {{":p", c.profile}}), c.limit) << c.alias << " " << c.profile;
    }
    // A limit the stand-in does not keep has no row either.
    EXPECT_EQ(first_text("select limit from dba_profiles where profile = :p and resource_name = "
                         "'PASSWORD_LIFE_TIME'",
                         {{":p", "DEFAULT"}}),
              "no row");
    ASSERT_EQ(connect("NOVIEW", "noview_dba", "manager").status, OCI_SUCCESS);
    EXPECT_EQ(first_text(query, {{":p", "APP_USERS"}}), "ORA-00942: table or view does not exist");
}

TEST_F(RolloverTest, TheStatementEndsItAndOnlyTheNewPasswordSignsIn) {
    set_password("fresh");
    as_system();
    ASSERT_EQ(run("alter user app_user expire password rollover period").status, OCI_SUCCESS);
    EXPECT_FALSE(signs_in("app"));
    EXPECT_TRUE(signs_in("fresh"));
    EXPECT_EQ(status(), "OPEN");
    // Where no period runs there is nothing to end, and nothing fails.
    as_system();
    EXPECT_EQ(run("alter user app_user expire password rollover period").status, OCI_SUCCESS);
}

TEST_F(RolloverTest, TheStatementComposesWithTheAccountClauses) {
    set_password("fresh");
    as_system();
    ASSERT_EQ(run("alter user app_user account lock expire password rollover period "
                  "profile default password expire")
                  .status,
              OCI_SUCCESS);
    EXPECT_EQ(user_column("account_status", "APP_USER"), "EXPIRED & LOCKED");
    EXPECT_EQ(user_column("profile", "APP_USER"), "DEFAULT");
}

TEST_F(RolloverTest, OnlyAnAdministratorEndsIt) {
    set_password("fresh");
    ASSERT_EQ(connect("DEMO21", "app_user", "fresh").status, OCI_SUCCESS);
    EXPECT_EQ(run("alter user app_user expire password rollover period").code, 1031);
    EXPECT_TRUE(signs_in("app"));
}

TEST_F(RolloverTest, StatusesTellTheRolloverBesideTheOthersAsTheViewWritesThem) {
    struct Case {
        const char* statement;
        const char* status;
    };
    // One change, then one account change, each on the state the one before left.
    for (const Case& c : {
             Case{"alter user app_user identified by \"fresh\"", "OPEN & IN ROLLOVER"},
             Case{"alter user app_user password expire", "EXPIRED & IN ROLLOVER"},
             Case{"alter user app_user account lock", "EXPIRED & LOCKED & IN ROLLOVER"},
             Case{"alter user app_user identified by \"again\" account lock",
                  "LOCKED & IN ROLLOVER"},
         }) {
        as_system();
        ASSERT_EQ(run(c.statement).status, OCI_SUCCESS) << c.statement;
        EXPECT_EQ(user_column("account_status", "APP_USER"), c.status) << c.statement;
    }
}

TEST_F(RolloverTest, TheLongestStatusIsCutToTheColumnsWidth) {
    auto state = read_state();
    auto& app = state["databases"]["DEMO21"]["accounts"]["APP_USER"];
    app.update({{"expired", true},
                {"locked", true},
                {"lock_timed", true},
                {"rollover", {{"old_verifier", app["verifier"]}, {"started", kStart}}}});
    write_state(state);
    EXPECT_EQ(status(), "EXPIRED & LOCKED(TIMED) & IN ROL");
}

TEST_F(RolloverTest, AnotherIdentificationEndsIt) {
    set_password("fresh");
    as_system();
    ASSERT_EQ(run("alter user app_user identified externally").status, OCI_SUCCESS);
    ASSERT_EQ(run("alter user app_user identified by \"later\"").status, OCI_SUCCESS);
    // The change from external identification has no password before it to keep.
    EXPECT_EQ(user_column("account_status", "APP_USER"), "OPEN");
    EXPECT_FALSE(signs_in("app"));
}

class RolloverRefused : public RolloverTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RolloverRefused, ChangesNothing) {
    set_password("fresh");
    as_system();
    expect_refused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    , RolloverRefused,
    ::testing::Values(
        Refused{"with_password",
                "alter user app_user identified by \"x\" expire password rollover period", 28225},
        Refused{"password_after",
                "alter user app_user expire password rollover period identified by \"x\"", 28225},
        Refused{"with_values",
                "alter user app_user expire password rollover period identified by values 'S:1'",
                28225},
        Refused{"with_external",
                "alter user app_user identified externally expire password rollover period", 28225},
        Refused{"with_global",
                "alter user app_user identified globally as 'cn=x' expire password rollover "
                "period",
                28225},
        Refused{"twice",
                "alter user app_user expire password rollover period account unlock expire "
                "password rollover period",
                28226},
        Refused{"cut_short", "alter user app_user expire password rollover", 922},
        Refused{"misspelt", "alter user app_user expire password roll over period", 922}));

TEST_F(RolloverTest, TheErrorsReadAsOraclesOwn) {
    as_system();
    EXPECT_EQ(run("alter user app_user identified by \"x\" expire password rollover period").text,
              "ORA-28225: The EXPIRE PASSWORD ROLLOVER PERIOD clause is specified with a "
              "disallowed IDENTIFIED clause or a NO AUTHENTICATION clause");
    EXPECT_EQ(run("alter user app_user expire password rollover period expire password rollover "
                  "period")
                  .text,
              "ORA-28226: EXPIRE PASSWORD ROLLOVER PERIOD clause already specified");
}

TEST_F(RolloverTest, ReleasesBeforeTheFeatureKnowNoSuchClauseAndRollNothingOver) {
    for (const char* alias : {"DEMO", "ORA7"}) {
        as_system(alias);
        // As any clause the parser does not know, even twice or beside a password.
        for (const char* statement :
             {"alter user app_user expire password rollover period",
              "alter user app_user expire password rollover period expire password rollover "
              "period",
              "alter user app_user identified by \"x\" expire password rollover period"}) {
            EXPECT_EQ(run(statement).code, 922) << alias << ": " << statement;
        }
        set_password("fresh", alias);
        EXPECT_FALSE(signs_in("app", alias)) << alias;
        EXPECT_EQ(status(alias),
                  alias == std::string("ORA7") ? "ORA-00904: invalid identifier" : "OPEN");
    }
}

TEST_F(RolloverTest, Release19KnowsItFromItsReleaseUpdate1912) {
    auto state = read_state();
    auto& demo = state["databases"]["DEMO"];
    demo["version"] = "19.12.0.0.0";
    demo["profiles"]["APP_USERS"]["password_rollover_time"] = 1.0 / 24;
    write_state(state);
    set_password("fresh", "DEMO");
    EXPECT_EQ(status("DEMO"), "OPEN & IN ROLLOVER");
    EXPECT_EQ(first_text("select limit from sys.dba_profiles where profile = :p and "
                         "resource_name = 'PASSWORD_ROLLOVER_TIME'",
                         {{":p", "APP_USERS"}}),
              ".0416");
    at("2027-01-05T11:00:00Z");
    EXPECT_FALSE(signs_in("app", "DEMO"));
}

TEST_F(RolloverTest, AlterProfileSetsTheRolloverTimeAndTurnsItOff) {
    as_system();
    ASSERT_EQ(run("alter profile app_users limit password_rollover_time 1/24").status, OCI_SUCCESS);
    EXPECT_EQ(first_text("select limit from dba_profiles where profile = :p and resource_name = "
                         "'PASSWORD_ROLLOVER_TIME'",
                         {{":p", "APP_USERS"}}),
              ".0416");
    set_password("fresh");
    at("2027-01-05T10:59:59Z");
    EXPECT_TRUE(signs_in("app"));
    // Turned off, the profile ends the period that runs.
    as_system();
    ASSERT_EQ(run("alter profile app_users limit password_rollover_time 0").status, OCI_SUCCESS);
    EXPECT_FALSE(signs_in("app"));
    EXPECT_EQ(status(), "OPEN");
    as_system();
    EXPECT_EQ(run("alter profile \"APP_USERS\" limit password_rollover_time 60").status,
              OCI_SUCCESS);
}

class ProfileLimitRefused : public RolloverTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(ProfileLimitRefused, ChangesNothing) {
    as_system();
    expect_refused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    , ProfileLimitRefused,
    ::testing::Values(
        Refused{"under_an_hour", "alter profile app_users limit password_rollover_time 1/25", 2377},
        Refused{"over_60_days", "alter profile app_users limit password_rollover_time 60.01", 2377},
        Refused{"negative", "alter profile app_users limit password_rollover_time -1", 2377},
        Refused{"twice",
                "alter profile app_users limit password_rollover_time 1 password_rollover_time 2",
                2376},
        Refused{"unknown_profile", "alter profile nope limit password_rollover_time 1", 2380},
        Refused{"no_limit", "alter profile app_users password_rollover_time 1", 922},
        Refused{"no_value", "alter profile app_users limit password_rollover_time", 922},
        Refused{"by_zero", "alter profile app_users limit password_rollover_time 1/0", 1476}));

TEST_F(RolloverTest, AlterProfileIsRefusedAsEachReleaseRefusesIt) {
    EXPECT_EQ(connect("DEMO21", "app_user", "app").status, OCI_SUCCESS);
    EXPECT_EQ(run("alter profile app_users limit password_rollover_time 1").code, 1031);
    for (const char* alias : {"DEMO", "ORA7"}) {
        as_system(alias);
        const Outcome refused = run("alter profile app_users limit password_rollover_time 1");
        EXPECT_EQ(refused.text, "ORA-02376: invalid or redundant resource") << alias;
    }
    as_system();
    EXPECT_EQ(run("alter profile app_users limit password_rollover_time 61").text,
              "ORA-02377: invalid profile limit PASSWORD_ROLLOVER_TIME");
}

TEST_F(RolloverTest, AStoreWithARolloverTimeNoReleaseWouldTakeIsRefused) {
    struct Case {
        const char* database;
        double days;
    };
    for (const Case& c : {Case{"DEMO21", 0.04}, Case{"DEMO21", 60.5}, Case{"DEMO", 1}}) {
        use_demo_state();
        auto state = read_state();
        state["databases"][c.database]["profiles"]["APP_USERS"]["password_rollover_time"] = c.days;
        write_state(state);
        EXPECT_EQ(OCIEnvInit(&env_, OCI_DEFAULT, 0, nullptr), OCI_ERROR)
            << c.database << " " << c.days;
        EXPECT_EQ(env_, nullptr);
    }
}

}  // namespace
}  // namespace simtest
