// Run with ZEL_OCI_LIBRARY naming a library that cannot serve, and
// EXPECTED_REASON a part of the loader's account of why.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "db/oci_loader.h"
#include "db/otl_connect.h"

namespace db {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

void ExpectUnavailable(const std::function<void()>& operation) {
    try {
        operation();
        ADD_FAILURE() << "no DatabaseError";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.code, 0);
        EXPECT_THAT(error.text,
                    AllOf(StartsWith("The Oracle client library could not be loaded: "),
                          HasSubstr(std::getenv("EXPECTED_REASON")),
                          EndsWith("\nInstall Oracle Instant Client and make libclntsh.so "
                                   "findable through LD_LIBRARY_PATH or ORACLE_HOME, or set "
                                   "ZEL_OCI_LIBRARY to its path.")));
    }
}

class ClientUnavailable : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("EXPECTED_REASON"), nullptr);
        if (TheOracleClient().Loaded()) {
            GTEST_SKIP() << "a client library is installed where the loader looks";
        }
    }
};

TEST_F(ClientUnavailable, EveryOperationRaisesTheLoadersReason) {
    otl_connect connection;
    ExpectUnavailable([&] { connection.AttachServer("DEMO"); });
    ExpectUnavailable([&] { connection.BeginSession("SYSTEM", "x"); });
    ExpectUnavailable([&] { connection.ChangePassword("SCOTT", "x", "y"); });
    ExpectUnavailable([&] { connection.ExecuteStatement("alter user SCOTT account lock"); });
    ExpectUnavailable([&] { connection.QueryNumber("select 1 from dual", 8); });
    ExpectUnavailable([&] { connection.AttachServer(""); });
    EXPECT_FALSE(connection.SignedIn());
    connection.DetachServer();
    // EndSession does not restart the count of failures, so it gets a fresh connection.
    otl_connect fresh;
    ExpectUnavailable([&] { fresh.EndSession(); });
}

TEST_F(ClientUnavailable, InitialisationLeavesTheReportToEachOperation) {
    InitializeOracleClient();
    EXPECT_EQ(InitializationFailure(), "");
    otl_connect connection;
    ExpectUnavailable([&] { connection.AttachServer("DEMO"); });
}

}  // namespace
}  // namespace db
