// otl_connect over a client from before OCIEnvNlsCreate (see
// stub/client_shim.cpp): the environment comes from OCIEnvInit, so the
// client's character set is whatever NLS_LANG says.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/alter_user_run.h"
#include "db/oci_loader.h"
#include "db/otl_connect.h"
#include "environment_variable.h"
#include "sample_requests.h"
#include "sim_state.h"

namespace db {
namespace {

TEST(ClientBeforeNlsCreate, MakesTheEnvironmentWithOCIEnvInitAndTakesNlsLangsCharacterSet) {
    EnvironmentVariable nlsLang("NLS_LANG", "AMERICAN_AMERICA.AL32UTF8");
    sim::SimFiles files;
    InitializeOracleClient();
    ASSERT_EQ(InitializationFailure(), "");
    otl_connect connection;
    sim::AlterUserRequest request = sim::OwnPasswordChange("DEMO", "SCOTT", "tiger", "Grüße_1");
    files.ClearLog();
    const sim::Ran ran = sim::RunRequest(request, connection);
    ASSERT_TRUE(sim::Informed(ran)) << ran.reports.at(0).text;
    EXPECT_EQ(files.CallNames().front(), "OCIEnvInit");
    const std::string verifier = files.Account(files.Read(), "DEMO", "SCOTT")["verifier"];
    EXPECT_EQ(verifier, sim::VerifierWithSaltOf(verifier, "Grüße_1"));
    EXPECT_EQ(sim::LiveHandles(), 0);
}

}  // namespace
}  // namespace db
