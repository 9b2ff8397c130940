// Profiles: every account is in one, an administrator moves it with ALTER USER's
// PROFILE clause (alone or beside the other clauses), and DBA_USERS.PROFILE reads it.

#include "sim_fixture.h"

namespace simtest {
namespace {

using namespace oci;

class ProfileTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        use_demo_state();
    }

    void sign_in_as(const std::string& alias, const std::string& user,
                    const std::string& password = "manager") {
        ASSERT_EQ(connect(alias, user, password).status, OCI_SUCCESS);
    }

    std::string profile_of(const std::string& user) { return user_column("profile", user); }
};

struct Applied {
    const char* label;
    const char* statement;
    json expected;  // fields SCOTT must then have
};

void PrintTo(const Applied& c, std::ostream* os) {
    *os << c.label;
}

class ProfileApplied : public ProfileTest, public ::testing::WithParamInterface<Applied> {};

TEST_P(ProfileApplied, MovesTheAccountAndMakesTheOtherChanges) {
    const auto& c = GetParam();
    for (const char* alias : {"DEMO", "ORA7"}) {
        sign_in_as(alias, "system");
        const Outcome ran = run(c.statement);
        ASSERT_EQ(ran.status, OCI_SUCCESS) << alias << ": " << ran.text;
        const json stored = stored_account(alias, "SCOTT");
        for (const auto& [field, value] : c.expected.items()) {
            EXPECT_EQ(stored.at(field), value) << alias << " " << field;
        }
        EXPECT_EQ(profile_of("SCOTT"), "APP_USERS") << alias;
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ProfileApplied,
    ::testing::Values(Applied{"alone", "alter user scott profile app_users", {{"locked", false}}},
                      Applied{"quoted", "alter user scott profile \"APP_USERS\"", json::object()},
                      Applied{
                          "first_of_all",
                          "alter user scott profile app_users identified by \"fresh\" account lock "
                          "password expire",
                          {{"locked", true}, {"expired", true}}},
                      Applied{"between",
                              "alter user scott account lock profile APP_USERS password expire",
                              {{"locked", true}, {"expired", true}}},
                      Applied{"last",
                              "alter user scott identified externally PROFILE app_users",
                              {{"identification", "external"}}}));

TEST_F(ProfileTest, AnUnknownProfileIsNamedAsTheDictionaryWouldStoreIt) {
    sign_in_as("DEMO", "system");
    EXPECT_EQ(run("alter user scott profile nope").text, "ORA-02380: profile NOPE does not exist");
    EXPECT_EQ(run("alter user scott profile \"Nope\"").text,
              "ORA-02380: profile Nope does not exist");
}

TEST_F(ProfileTest, EveryAccountBeginsInTheDefaultProfileAndReturnsToIt) {
    for (const char* alias : {"DEMO", "ORA7"}) {
        sign_in_as(alias, "system");
        EXPECT_EQ(profile_of("SCOTT"), "DEFAULT") << alias;
        ASSERT_EQ(run("alter user scott profile app_users").status, OCI_SUCCESS);
        ASSERT_EQ(run("alter user scott profile default").status, OCI_SUCCESS);
        EXPECT_EQ(profile_of("SCOTT"), "DEFAULT") << alias;
    }
}

TEST_F(ProfileTest, OnlyAnAdministratorMovesAnAccount) {
    sign_in_as("DEMO", "scott", "tiger");
    EXPECT_EQ(run("alter user scott profile app_users").code, 1031);
    EXPECT_EQ(run("alter user scott identified by \"mine\" profile app_users").code, 1031);
}

TEST_F(ProfileTest, AnAdministratorWhoMayNotReadTheViewCannotReadTheProfile) {
    sign_in_as("NOVIEW", "noview_dba");
    EXPECT_EQ(profile_of("SCOTT"), "ORA-00942: table or view does not exist");
    // Moving the account needs no view.
    EXPECT_EQ(run("alter user scott profile app_users").status, OCI_SUCCESS);
}

TEST_F(ProfileTest, AStoreThatNamesNoProfilesHasTheDefaultOneAndKeepsItsForm) {
    write_state(base_state());
    sign_in_as("DEMO", "system");
    EXPECT_EQ(run("alter user scott profile app_users").code, 2380);
    ASSERT_EQ(run("alter user scott profile default account lock").status, OCI_SUCCESS);
    const json stored = read_state();
    EXPECT_FALSE(stored.at("databases").at("DEMO").contains("profiles"));
    EXPECT_FALSE(stored_account("DEMO", "SCOTT").contains("profile"));
}

TEST_F(ProfileTest, AStoreWhoseAccountIsInAnUnknownProfileIsRefused) {
    auto state = base_state();
    state["databases"]["DEMO"]["accounts"]["SCOTT"]["profile"] = "APP_USERS";
    write_state(state);
    EXPECT_EQ(OCIEnvInit(&env_, OCI_DEFAULT, 0, nullptr), OCI_ERROR);
    EXPECT_EQ(env_, nullptr);
}

}  // namespace
}  // namespace simtest
