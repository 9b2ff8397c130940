// Attaching by alias and signing in: names matched as the dictionary keeps
// them, and each refusal with the server's own error.

#include "sim_fixture.h"

namespace simtest {
namespace {

using namespace oci;

struct AliasCase {
    const char* alias;
    sword status;
    sb4 code;
};

void PrintTo(const AliasCase& c, std::ostream* os) {
    *os << name_part(*c.alias != '\0' ? c.alias : "default");
}

class Alias : public SimTest, public ::testing::WithParamInterface<AliasCase> {};

TEST_P(Alias, ResolvesWithoutRegardToCase) {
    const auto& c = GetParam();
    const Outcome attached = attach(c.alias);
    EXPECT_EQ(attached.status, c.status);
    EXPECT_EQ(attached.code, c.code);
    if (c.code == 12154) {
        EXPECT_EQ(attached.text,
                  "ORA-12154: TNS:could not resolve the connect identifier specified");
    }
}

INSTANTIATE_TEST_SUITE_P(, Alias,
                         ::testing::Values(AliasCase{"DEMO", OCI_SUCCESS, 0},
                                           AliasCase{"ora7", OCI_SUCCESS, 0},
                                           AliasCase{"", OCI_SUCCESS, 0},  // the default
                                           AliasCase{"NOWHERE", OCI_ERROR, 12154},
                                           AliasCase{" DEMO", OCI_ERROR, 12154}));

using Attach = SimTest;

TEST_F(Attach, EmptyAliasWithoutDefaultIsUnresolved) {
    auto state = base_state();
    state["default_alias"] = "";
    write_state(state);
    EXPECT_EQ(attach("").code, 12154);
}

struct SignInCase {
    const char* label;
    const char* user;
    const char* password;
    sword status;
    sb4 code;
    const char* text;
};

void PrintTo(const SignInCase& c, std::ostream* os) {
    *os << c.label;
}

class SignIn : public SimTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(SignIn, AnswersAsTheServer) {
    const auto& c = GetParam();
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    const Outcome signed_in = sign_in(c.user, c.password);
    EXPECT_EQ(signed_in.status, c.status);
    EXPECT_EQ(signed_in.code, c.code);
    EXPECT_EQ(signed_in.text, c.text);
    // Begun exactly when the status says so, warnings included.
    EXPECT_EQ(sign_out().status, c.status == OCI_ERROR ? OCI_ERROR : OCI_SUCCESS);
}

constexpr const char* kDenied = "ORA-01017: invalid username/password; logon denied";

INSTANTIATE_TEST_SUITE_P(
    , SignIn,
    ::testing::Values(
        SignInCase{"lower_case", "scott", "tiger", OCI_SUCCESS, 0, ""},
        SignInCase{"upper_case", "SCOTT", "tiger", OCI_SUCCESS, 0, ""},
        SignInCase{"quoted_upper", "\"SCOTT\"", "tiger", OCI_SUCCESS, 0, ""},
        SignInCase{"quoted_lower", "\"scott\"", "tiger", OCI_ERROR, 1017, kDenied},
        SignInCase{"quoted_mixed", "\"MixedCase\"", "secret", OCI_SUCCESS, 0, ""},
        SignInCase{"mixed_unquoted", "MixedCase", "secret", OCI_ERROR, 1017, kDenied},
        SignInCase{"password_case", "scott", "TIGER", OCI_ERROR, 1017, kDenied},
        SignInCase{"unknown_user", "nobody", "tiger", OCI_ERROR, 1017, kDenied},
        SignInCase{"external_account", "OPS$ALICE", "anything", OCI_ERROR, 1017, kDenied},
        SignInCase{"empty_password", "scott", "", OCI_ERROR, 1005,
                   "ORA-01005: null password given; logon denied"},
        SignInCase{"locked", "locked_user", "locked", OCI_ERROR, 28000,
                   "ORA-28000: the account is locked"},
        SignInCase{"locked_wrong_password", "locked_user", "wrong", OCI_ERROR, 1017, kDenied},
        SignInCase{"expired", "expired_user", "expired", OCI_ERROR, 28001,
                   "ORA-28001: the password has expired"},
        SignInCase{"expires_soon", "soon_user", "soon", OCI_SUCCESS_WITH_INFO, 28002,
                   "ORA-28002: the password will expire within 7 days"}));

using Session = SimTest;

TEST_F(Session, ExternalCredentialsReachTheTrustedAccount) {
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    EXPECT_EQ(sign_in("", "", OCI_CRED_EXT).status, OCI_SUCCESS);
    // OPS$ALICE may not read the banner view: the statement runs as her.
    ASSERT_EQ(prepare(kVersionProbe).status, OCI_SUCCESS);
    EXPECT_EQ(execute(0).code, 942);
}

TEST_F(Session, ExternalCredentialsWithoutTrustedAccountAreDenied) {
    ASSERT_EQ(attach("ORA7").status, OCI_SUCCESS);
    EXPECT_EQ(sign_in("", "", OCI_CRED_EXT).code, 1017);
}

TEST_F(Session, NeedsAnAttachedServerAndOneSessionAtATime) {
    EXPECT_EQ(attach("NOWHERE").code, 12154);
    EXPECT_EQ(sign_in("scott", "tiger").code, 24327);
    close();
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    ASSERT_EQ(sign_in("scott", "tiger").status, OCI_SUCCESS);
    EXPECT_EQ(sign_in("scott", "tiger").code, 24313);
    EXPECT_EQ(sign_out().status, OCI_SUCCESS);
    EXPECT_EQ(sign_out().code, 1012);
}

TEST_F(Session, DetachingEndsWhatWasBegunOnTheServer) {
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    ASSERT_EQ(sign_in("system", "manager").status, OCI_SUCCESS);
    ASSERT_EQ(OCIServerDetach(server_, error_, OCI_DEFAULT), OCI_SUCCESS);
    ASSERT_EQ(
        OCIServerAttach(server_, error_, reinterpret_cast<const OraText*>("DEMO"), 4, OCI_DEFAULT),
        OCI_SUCCESS);
    EXPECT_EQ(run("alter user scott account lock").code, 1012);
}

}  // namespace
}  // namespace simtest
