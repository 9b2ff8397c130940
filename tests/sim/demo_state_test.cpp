// The committed demo database: what the generator makes, and the accounts
// the README lists.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "sim_fixture.h"

namespace simtest {
namespace {

using namespace oci;

std::string contents(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

using DemoState = SimTest;

TEST_F(DemoState, IsWhatTheGeneratorWrites) {
    const std::string fresh = folder() + "/fresh.json";
    ASSERT_EQ(std::system((std::string(OCISIM_MAKE_DEMO_STATE) + " " + fresh).c_str()), 0);
    EXPECT_EQ(contents(fresh), contents(OCISIM_DEMO_STATE));
}

struct DemoAccount {
    const char* alias;
    const char* user;
    const char* password;
    sword status;
    sb4 code;
};

void PrintTo(const DemoAccount& c, std::ostream* os) {
    *os << name_part(*c.alias ? c.alias : "default") << "_" << name_part(c.user);
}

class DemoAccounts : public SimTest, public ::testing::WithParamInterface<DemoAccount> {
protected:
    void SetUp() override {
        SimTest::SetUp();
        std::filesystem::copy_file(OCISIM_DEMO_STATE, state_path(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_P(DemoAccounts, SignInAsListed) {
    const auto& c = GetParam();
    ASSERT_EQ(attach(c.alias).status, OCI_SUCCESS);
    const Outcome signed_in = sign_in(c.user, c.password);
    EXPECT_EQ(signed_in.status, c.status);
    EXPECT_EQ(signed_in.code, c.code);
}

INSTANTIATE_TEST_SUITE_P(
    , DemoAccounts,
    ::testing::Values(DemoAccount{"", "scott", "tiger", OCI_SUCCESS, 0},
                      DemoAccount{"DEMO", "system", "manager", OCI_SUCCESS, 0},
                      DemoAccount{"DEMO", "locked_user", "locked", OCI_ERROR, 28000},
                      DemoAccount{"DEMO", "timed_user", "timed", OCI_ERROR, 28000},
                      DemoAccount{"DEMO", "expired_user", "expired", OCI_ERROR, 28001},
                      DemoAccount{"DEMO", "soon_user", "soon", OCI_SUCCESS_WITH_INFO, 28002},
                      DemoAccount{"ORA7", "scott", "tiger", OCI_SUCCESS, 0},
                      DemoAccount{"ORA7", "system", "manager", OCI_SUCCESS, 0},
                      DemoAccount{"ORA7", "soon_user", "soon", OCI_SUCCESS_WITH_INFO, 28002},
                      DemoAccount{"NOVIEW", "noview_dba", "manager", OCI_SUCCESS, 0},
                      DemoAccount{"NOVIEW", "system", "manager", OCI_ERROR, 1017},
                      DemoAccount{"NOVIEW", "expired_user", "expired", OCI_ERROR, 28001}));

TEST_F(DemoState, ReleasesReadAsTheAdministratorSeesThem) {
    std::filesystem::copy_file(OCISIM_DEMO_STATE, state_path(),
                               std::filesystem::copy_options::overwrite_existing);
    for (const auto& [alias, user, expected] :
         std::vector<std::tuple<std::string, std::string, int>>{
             {"DEMO", "system", 19}, {"ORA7", "system", 7}, {"NOVIEW", "noview_dba", -942}}) {
        close();
        ASSERT_EQ(attach(alias).status, OCI_SUCCESS);
        ASSERT_EQ(sign_in(user, "manager").status, OCI_SUCCESS);
        ASSERT_EQ(prepare(kVersionProbe).status, OCI_SUCCESS);
        sb4 value = 0;
        ASSERT_EQ(OCIDefineByPos(statement_, nullptr, error_, 1, &value, sizeof value, SQLT_INT,
                                 nullptr, nullptr, nullptr, OCI_DEFAULT),
                  OCI_SUCCESS);
        const Outcome executed = execute(1);
        EXPECT_EQ(expected > 0 ? value : -executed.code, expected) << alias;
    }
}

}  // namespace
}  // namespace simtest
