// Many Alter User runs over the stand-in, each with a fault at a randomly
// chosen call: whatever fails, nothing leaks and every run ends detached.
// (A failing OCIHandleFree is left out: what it keeps is the client's.)

#include <gtest/gtest.h>

#include <random>

#include "account/alter_user_run.h"
#include "db/otl_connect.h"
#include "sample_requests.h"
#include "sim_state.h"

namespace db {
namespace {

TEST(Soak, TenThousandRunsWithFaultsLeakNothing) {
    const char* const calls[] = {
        "OCIEnvInit",      "OCIHandleAlloc",    "OCIServerAttach", "OCIAttrSet",
        "OCISessionBegin", "OCIPasswordChange", "OCIStmtPrepare",  "OCIStmtExecute",
        "OCIDefineByPos",  "OCIStmtFetch",      "OCIAttrGet",      "OCISessionEnd",
        "OCIServerDetach", "OCIErrorGet",
    };
    sim::SimFiles files;
    // One small database: the stand-in reads the whole store for every run.
    nlohmann::json clean = sim::DemoState();
    nlohmann::json demo = clean["databases"]["DEMO"];
    demo["accounts"] = {{"SCOTT", demo["accounts"]["SCOTT"]},
                        {"SYSTEM", demo["accounts"]["SYSTEM"]}};
    clean["databases"] = {{"DEMO", demo}};
    std::mt19937 random(20240611);
    otl_connect connection;
    int failed = 0;
    for (int run = 0; run < 10000; ++run) {
        // A fault that fires always, after a random number of matching calls, at a
        // random status: most runs then fail somewhere along their way.
        nlohmann::json state = clean;
        // Drawn one by one: the order of arguments' evaluation is unspecified.
        const char* call = calls[random() % std::size(calls)];
        const int status = random() % 4 == 0 ? 1 : -1;
        nlohmann::json fault =
            sim::Fault(call, 3113, "ORA-03113: end-of-file on communication channel", status);
        fault["times"] = "always";
        fault["skip"] = random() % 8;
        if (random() % 5 == 0) {
            fault["code"] = 0;  // no error record at all
            fault["text"] = "";
        }
        state["faults"].push_back(fault);
        files.Write(state);

        sim::AlterUserRequest request =
            run % 2 == 0 ? sim::OwnPasswordChange("DEMO", "SCOTT", "tiger", "tiger")
                         : sim::AdministratorChange("DEMO", "SYSTEM", "manager", "SCOTT", 0, "");
        const sim::Ran ran = sim::RunRequest(request, connection);
        ASSERT_FALSE(connection.SignedIn()) << "run " << run;
        ASSERT_EQ(sim::LiveHandles(), 0) << "run " << run << " with " << fault.dump();
        failed += !ran.reports.empty() && ran.reports.back().kind == sim::Kind::DatabaseError;
    }
    // The faults must have bitten, or the runs proved nothing.
    EXPECT_GT(failed, 1000);
}

}  // namespace
}  // namespace db
