// Injected failures: once, always, after some calls, without a record, with
// information only, and for one database.

#include "sim_fixture.h"

namespace simtest {
namespace {

using namespace oci;

class FaultTest : public SimTest {
protected:
    void with_faults(const std::vector<json>& faults) {
        auto state = base_state();
        state["faults"] = faults;
        write_state(state);
    }

    // A fresh connection each time, as each run of the program makes one.
    Outcome sign_in_once(const std::string& alias = "DEMO") {
        close();
        const Outcome attached = attach(alias);
        if (attached.status != OCI_SUCCESS) {
            return attached;
        }
        return sign_in("scott", "tiger");
    }
};

const json kBusy = {{"call", "OCISessionBegin"},
                    {"code", 12519},
                    {"text", "ORA-12519: TNS:no appropriate service handler found"}};

TEST_F(FaultTest, FiresOnceAndIsThenGoneFromTheStore) {
    with_faults({kBusy});
    const Outcome first = sign_in_once();
    EXPECT_EQ(first.status, OCI_ERROR);
    EXPECT_EQ(first.code, 12519);
    EXPECT_EQ(first.text, "ORA-12519: TNS:no appropriate service handler found");
    EXPECT_TRUE(read_state().at("faults").empty());
    EXPECT_EQ(sign_in_once().status, OCI_SUCCESS);
}

TEST_F(FaultTest, AlwaysKeepsFiring) {
    auto fault = kBusy;
    fault["times"] = "always";
    with_faults({fault});
    EXPECT_EQ(sign_in_once().code, 12519);
    EXPECT_EQ(sign_in_once().code, 12519);
    EXPECT_EQ(read_state().at("faults").size(), 1u);
}

TEST_F(FaultTest, SkipsLetTheFirstCallsThrough) {
    auto fault = kBusy;
    fault["skip"] = 1;
    fault["times"] = 2;
    with_faults({fault});
    EXPECT_EQ(sign_in_once().status, OCI_SUCCESS);
    EXPECT_EQ(read_state().at("faults").at(0).at("skip"), 0);
    EXPECT_EQ(sign_in_once().code, 12519);
    EXPECT_EQ(sign_in_once().code, 12519);
    EXPECT_EQ(sign_in_once().status, OCI_SUCCESS);
}

TEST_F(FaultTest, WithoutCodeAndTextThereIsNoRecord) {
    with_faults({{{"call", "OCIServerAttach"}}});
    const Outcome attached = attach("DEMO");
    EXPECT_EQ(attached.status, OCI_ERROR);
    sb4 code = 0;
    OraText text[8];
    EXPECT_EQ(OCIErrorGet(error_, 1, nullptr, &code, text, sizeof text, OCI_HTYPE_ERROR),
              OCI_NO_DATA);
}

TEST_F(FaultTest, InformationOnlyLetsTheCallWork) {
    with_faults({{{"call", "OCIStmtExecute"},
                  {"status", OCI_SUCCESS_WITH_INFO},
                  {"code", 28002},
                  {"text", "ORA-28002: the password will expire within 7 days"}}});
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    ASSERT_EQ(sign_in("system", "manager").status, OCI_SUCCESS);
    const Outcome ran = run("alter user scott account lock");
    EXPECT_EQ(ran.status, OCI_SUCCESS_WITH_INFO);
    EXPECT_EQ(ran.code, 28002);
    EXPECT_TRUE(stored_account("DEMO", "SCOTT").at("locked"));
}

TEST_F(FaultTest, ACallThatFailsDoesNothing) {
    with_faults({{{"call", "OCIStmtExecute"},
                  {"code", 1013},
                  {"text", "ORA-01013: user requested cancel of current operation"}}});
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    ASSERT_EQ(sign_in("system", "manager").status, OCI_SUCCESS);
    EXPECT_EQ(run("alter user scott account lock").code, 1013);
    EXPECT_FALSE(stored_account("DEMO", "SCOTT").at("locked"));
}

TEST_F(FaultTest, AnAliasLimitsTheFaultToOneDatabase) {
    auto fault = kBusy;
    fault["alias"] = "ora7";
    fault["times"] = "always";
    with_faults({fault});
    EXPECT_EQ(sign_in_once("DEMO").status, OCI_SUCCESS);
    EXPECT_EQ(sign_in_once("ORA7").code, 12519);
}

TEST_F(FaultTest, CallsWithoutErrorHandleReportOnTheEnvironment) {
    with_faults({{{"call", "OCIHandleAlloc"},
                  {"skip", 1},
                  {"code", 4031},
                  {"text", "ORA-04031: out of memory"}}});
    ASSERT_EQ(OCIEnvInit(&env_, OCI_DEFAULT, 0, nullptr), OCI_SUCCESS);
    ASSERT_EQ(OCIHandleAlloc(env_, reinterpret_cast<void**>(&error_), OCI_HTYPE_ERROR, 0, nullptr),
              OCI_SUCCESS);
    EXPECT_EQ(
        OCIHandleAlloc(env_, reinterpret_cast<void**>(&server_), OCI_HTYPE_SERVER, 0, nullptr),
        OCI_ERROR);
    EXPECT_EQ(server_, nullptr);
    sb4 code = 0;
    OraText text[64];
    EXPECT_EQ(OCIErrorGet(env_, 1, nullptr, &code, text, sizeof text, OCI_HTYPE_ENV), OCI_SUCCESS);
    EXPECT_EQ(code, 4031);
}

TEST_F(FaultTest, AnyStatusCanBeGiven) {
    with_faults({{{"call", "OCIStmtFetch"}, {"status", OCI_INVALID_HANDLE}}});
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    ASSERT_EQ(sign_in("system", "manager").status, OCI_SUCCESS);
    ASSERT_EQ(prepare(kVersionProbe).status, OCI_SUCCESS);
    EXPECT_EQ(OCIStmtFetch(statement_, error_, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_INVALID_HANDLE);
}

}  // namespace
}  // namespace simtest
