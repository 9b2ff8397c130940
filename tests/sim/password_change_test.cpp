// A user's own password change through OCIPasswordChange on a session that
// was never begun.

#include "sim_fixture.h"

namespace simtest {
namespace {

using namespace oci;

struct ChangeCase {
    const char* label;
    const char* user;
    const char* old_password;
    const char* new_password;
    sb4 code;  // 0: changed
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.label;
}

class PasswordChange : public SimTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PasswordChange, ChecksTheOldPasswordFirst) {
    const auto& c = GetParam();
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    const json before = read_state();
    const Outcome changed = change_password(c.user, c.old_password, c.new_password);
    EXPECT_EQ(changed.code, c.code) << changed.text;
    if (c.code != 0) {
        EXPECT_EQ(changed.status, OCI_ERROR);
        EXPECT_EQ(read_state(), before);
        return;
    }
    EXPECT_EQ(changed.status, OCI_SUCCESS);
    const json& old_account =
        before.at("databases").at("DEMO").at("accounts").at(std::string(c.user));
    const json account = stored_account("DEMO", c.user);
    EXPECT_TRUE(proves(account.at("verifier"), c.new_password));
    // A fresh salt, not the old one reused.
    EXPECT_NE(account.at("verifier").get<std::string>().substr(42),
              old_account.at("verifier").get<std::string>().substr(42));
    EXPECT_FALSE(account.at("expired"));
    EXPECT_FALSE(account.at("expires_soon"));
    // The change signs in, as the client does in this mode.
    EXPECT_EQ(sign_out().status, OCI_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(
    , PasswordChange,
    ::testing::Values(ChangeCase{"changed", "SCOTT", "tiger", "n3w", 0},
                      // The point of it: an expired password still changes.
                      ChangeCase{"expired_changed", "EXPIRED_USER", "expired", "fresh", 0},
                      ChangeCase{"expires_soon_changed", "SOON_USER", "soon", "later", 0},
                      ChangeCase{"wrong_old", "SCOTT", "wrong", "n3w", 1017},
                      ChangeCase{"quoted_lower", "\"scott\"", "tiger", "n3w", 1017},
                      ChangeCase{"locked", "LOCKED_USER", "locked", "n3w", 28000},
                      ChangeCase{"empty_old", "SCOTT", "", "n3w", 1005},
                      ChangeCase{"empty_new", "SCOTT", "tiger", "", 988}));

using OwnPassword = SimTest;

TEST_F(OwnPassword, TheNewPasswordSignsInAndTheOldOneNoLonger) {
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    ASSERT_EQ(change_password("scott", "tiger", "n3w").status, OCI_SUCCESS);
    close();
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    EXPECT_EQ(sign_in("scott", "tiger").code, 1017);
    EXPECT_EQ(sign_in("scott", "n3w").status, OCI_SUCCESS);
}

TEST_F(OwnPassword, DefaultModeNeedsABegunSession) {
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    const Outcome refused = change_password("scott", "tiger", "n3w", OCI_DEFAULT);
    EXPECT_EQ(refused.code, 1012);
    EXPECT_EQ(refused.text, "ORA-01012: not logged on");
    ASSERT_EQ(sign_in("scott", "tiger").status, OCI_SUCCESS);
    EXPECT_EQ(change_password("scott", "tiger", "n3w", OCI_DEFAULT).status, OCI_SUCCESS);
    EXPECT_TRUE(proves(stored_account("DEMO", "SCOTT").at("verifier"), "n3w"));
}

TEST_F(OwnPassword, NeedsAnAttachedServer) {
    EXPECT_EQ(attach("NOWHERE").code, 12154);
    EXPECT_EQ(change_password("scott", "tiger", "n3w").code, 24327);
}

}  // namespace
}  // namespace simtest
