// otl_connect over a client that has only the successors of the deprecated
// entry points (see stub/client_shim.cpp).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/alter_user_run.h"
#include "account/version_probe.h"
#include "db/oci_loader.h"
#include "db/otl_connect.h"
#include "sample_requests.h"
#include "sim_state.h"

namespace db {
namespace {

using testing::ElementsAre;

TEST(SuccessorEntryPoints, CarryAWholeRunAndFreeEverything) {
    sim::SimFiles files;
    InitializeOracleClient();
    ASSERT_EQ(InitializationFailure(), "");
    otl_connect connection;
    connection.AttachServer("ORA7");
    connection.BeginSession("SYSTEM", "manager");
    files.ClearLog();
    EXPECT_EQ(connection.QueryNumber(std::string(account::kVersionProbe), 8), 7);
    EXPECT_THAT(files.CallNames(),
                ElementsAre("OCIHandleAlloc", "OCIStmtPrepare2", "OCIStmtExecute", "OCIDefineByPos",
                            "OCIStmtExecute", "OCIStmtFetch2", "OCIStmtRelease", "OCIHandleFree"));
    files.ClearLog();
    connection.ExecuteStatement("alter user SCOTT account lock");
    EXPECT_THAT(files.CallNames(),
                ElementsAre("OCIHandleAlloc", "OCIStmtPrepare2", "OCIStmtExecute", "OCIAttrGet",
                            "OCIStmtRelease", "OCIHandleFree"));
    connection.EndSession();
    connection.DetachServer();
    EXPECT_EQ(sim::LiveHandles(), 0);

    sim::AlterUserRequest request = sim::OwnPasswordChange("DEMO", "SCOTT", "tiger", "lion");
    files.ClearLog();
    const sim::Ran ran = sim::RunRequest(request, connection);
    ASSERT_TRUE(sim::Informed(ran)) << ran.reports.at(0).text;
    EXPECT_EQ(files.CallNames().front(), "OCIEnvNlsCreate");
    EXPECT_EQ(sim::LiveHandles(), 0);
}

}  // namespace
}  // namespace db
