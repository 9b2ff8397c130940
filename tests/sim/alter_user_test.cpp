// The administrator's ALTER USER statements: every form the composition
// produces is applied to the store; anything else is refused with Oracle's
// error and changes nothing.

#include "sim_fixture.h"

namespace simtest {
namespace {

using namespace oci;

constexpr const char* kHash = "S:0123456789ABCDEF0123456789ABCDEF01234567AABBCCDDEEFF00112233";

struct Applied {
    const char* label;
    std::string statement;
    const char* account;
    json expected;             // fields the account must then have
    const char* new_password;  // null: the verifier is not checked
};

void PrintTo(const Applied& c, std::ostream* os) {
    *os << c.label;
}

class AlterUserApplied : public SimTest, public ::testing::WithParamInterface<Applied> {};

TEST_P(AlterUserApplied, ChangesTheAccount) {
    const auto& c = GetParam();
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    ASSERT_EQ(sign_in("system", "manager").status, OCI_SUCCESS);
    const Outcome ran = run(c.statement);
    ASSERT_EQ(ran.status, OCI_SUCCESS) << ran.text;
    const json stored = stored_account("DEMO", c.account);
    for (const auto& [field, value] : c.expected.items()) {
        EXPECT_EQ(stored.at(field), value) << field;
    }
    if (c.new_password != nullptr) {
        EXPECT_TRUE(proves(stored.at("verifier"), c.new_password));
    }
}

const json kUnlocked = {{"locked", false}, {"expired", false}};
const json kExternal = {{"identification", "external"}, {"certificate", ""}, {"expired", false}};

INSTANTIATE_TEST_SUITE_P(
    , AlterUserApplied,
    ::testing::Values(
        Applied{"unlock", "alter user LOCKED_USER account unlock", "LOCKED_USER", kUnlocked,
                nullptr},
        Applied{"lock", "alter user scott account lock", "SCOTT", {{"locked", true}}, nullptr},
        Applied{"unlock_expire",
                "alter user locked_user account unlock password expire",
                "LOCKED_USER",
                {{"locked", false}, {"expired", true}},
                nullptr},
        Applied{"lock_expire",
                "alter user scott account lock password expire",
                "SCOTT",
                {{"locked", true}, {"expired", true}},
                nullptr},
        Applied{"password_unlock",
                "alter user locked_user identified by \"n3w Pass\" account unlock", "LOCKED_USER",
                kUnlocked, "n3w Pass"},
        Applied{"password_lock_expire",
                "alter user scott identified by \"fresh\" account lock password expire",
                "SCOTT",
                {{"locked", true}, {"expired", true}},
                "fresh"},
        // Without an account clause: one space at the end, or two before the expiry.
        Applied{"password_oracle7",
                "alter user expired_user identified by \"fresh\" ",
                "EXPIRED_USER",
                {{"expired", false}},
                "fresh"},
        Applied{"password_oracle7_expire",
                "alter user soon_user identified by \"fresh\"  password expire",
                "SOON_USER",
                {{"expired", true}, {"expires_soon", false}},
                "fresh"},
        Applied{"password_unquoted", "alter user scott identified by Plain", "SCOTT",
                json::object(), "Plain"},
        Applied{"values_unlock",
                "alter user scott identified by values '" + std::string(kHash) + "' account unlock",
                "SCOTT",
                {{"verifier", kHash}, {"locked", false}},
                nullptr},
        Applied{"values_oracle7",
                "alter user scott identified by values 'S:1234' ",
                "SCOTT",
                {{"verifier", "S:1234"}},
                nullptr},
        Applied{"externally", "alter user scott identified externally ", "SCOTT", kExternal,
                nullptr},
        Applied{"externally_expire",
                "alter user scott identified externally  password expire",
                "SCOTT",
                {{"identification", "external"}, {"expired", true}},
                nullptr},
        Applied{"externally_as",
                "alter user scott identified externally as 'CN=Scott, O=It''s' ",
                "SCOTT",
                {{"identification", "external"}, {"certificate", "CN=Scott, O=It's"}},
                nullptr},
        Applied{"globally_as",
                "alter user scott identified globally as 'cn=scott,o=example' ",
                "SCOTT",
                {{"identification", "global"}, {"directory", "cn=scott,o=example"}},
                nullptr},
        Applied{"globally_as_expire",
                "alter user scott identified globally as 'cn=scott'  password expire",
                "SCOTT",
                {{"identification", "global"}, {"expired", true}},
                nullptr},
        Applied{"quoted_user",
                "alter user \"MixedCase\" account lock",
                "MixedCase",
                {{"locked", true}},
                nullptr},
        Applied{"any_whitespace",
                "ALTER\tUSER  scott\n IDENTIFIED   BY \"x\"\tACCOUNT\r\nUNLOCK",
                "SCOTT",
                {{"locked", false}},
                "x"}));

class AlterUserRefused : public SimTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(AlterUserRefused, LeavesTheStoreAlone) {
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    ASSERT_EQ(sign_in("system", "manager").status, OCI_SUCCESS);
    expect_refused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    , AlterUserRefused,
    ::testing::Values(Refused{"no_clause", "alter user scott", 922},
                      Refused{"account_alone", "alter user scott account", 922},
                      Refused{"account_freeze", "alter user scott account freeze", 922},
                      Refused{"password_alone", "alter user scott password", 922},
                      Refused{"account_twice", "alter user scott account lock account unlock", 922},
                      Refused{"semicolon", "alter user scott account lock;", 922},
                      Refused{"identified_alone", "alter user scott identified", 924},
                      Refused{"by_alone", "alter user scott identified by", 988},
                      Refused{"values_alone", "alter user scott identified by values", 988},
                      Refused{"open_name", "alter user scott identified by \"x", 1740},
                      Refused{"empty_name", "alter user scott identified by \"\"", 1741},
                      Refused{"open_literal", "alter user scott identified externally as 'x", 1756},
                      Refused{"as_without_literal", "alter user scott identified externally as cn",
                              922},
                      Refused{"no_user", "alter user", 1935},
                      Refused{"alter_session", "alter session set x = 1", 940},
                      Refused{"unknown_user", "alter user nobody account lock", 1918},
                      Refused{"unknown_profile", "alter user scott profile nope", 2380},
                      // The other changes of the statement are not made either.
                      Refused{"unknown_profile_beside_others",
                              "alter user scott account lock profile nope", 2380},
                      Refused{"quoted_lower_profile", "alter user scott profile \"default\"", 2380},
                      Refused{"profile_alone", "alter user scott profile", 922},
                      Refused{"profile_literal", "alter user scott profile 'DEFAULT'", 922},
                      Refused{"profile_empty_name", "alter user scott profile \"\"", 1741},
                      Refused{"profile_twice", "alter user scott profile default profile x", 922},
                      // The user is looked up before the profile.
                      Refused{"unknown_user_and_profile", "alter user nobody profile nope", 1918},
                      Refused{"quoted_lower_user", "alter user \"scott\" account lock", 1918},
                      Refused{"grant", "grant dba to scott", 900},
                      Refused{"update", "update t set c = 1", 942},
                      Refused{"no_statement", "hello", 900}));

using AlterUser = SimTest;

TEST_F(AlterUser, UnknownUserIsNamedAsStored) {
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    ASSERT_EQ(sign_in("system", "manager").status, OCI_SUCCESS);
    EXPECT_EQ(run("alter user nobody account lock").text,
              "ORA-01918: user 'NOBODY' does not exist");
    EXPECT_EQ(run("alter user \"Nobody\" account lock").text,
              "ORA-01918: user 'Nobody' does not exist");
}

TEST_F(AlterUser, WithoutThePrivilegeOnlyTheOwnPasswordChanges) {
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    ASSERT_EQ(sign_in("scott", "tiger").status, OCI_SUCCESS);
    const Outcome refused = run("alter user system account lock");
    EXPECT_EQ(refused.code, 1031);
    EXPECT_EQ(refused.text, "ORA-01031: insufficient privileges");
    // Privileges are checked before the user is looked up.
    EXPECT_EQ(run("alter user nobody account lock").code, 1031);
    EXPECT_EQ(run("alter user scott identified by \"mine\" account unlock").code, 1031);
    EXPECT_EQ(run("alter user scott identified by \"mine\"").status, OCI_SUCCESS);
    EXPECT_TRUE(proves(stored_account("DEMO", "SCOTT").at("verifier"), "mine"));
}

}  // namespace
}  // namespace simtest
