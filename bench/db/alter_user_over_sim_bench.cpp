// One whole Alter User run, attach to detach, over otl_connect and the
// stand-in database: the administrator's change and the own-password change.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "account/alter_user_run.h"
#include "db/otl_connect.h"
#include "sample_requests.h"
#include "sim_state.h"

namespace {

void AdministratorRun(benchmark::State& state) {
    db::sim::SimFiles files(false);
    db::otl_connect connection;
    bool unlock = true;
    for (auto _ : state) {
        // Alternate so that every run really changes the account.
        db::sim::AlterUserRequest request =
            db::sim::AdministratorChange("DEMO", "SYSTEM", "manager", "SCOTT", 0, "");
        unlock = !unlock;
        request.Lock = unlock ? account::LockChoice::Unlock : account::LockChoice::Lock;
        if (!db::sim::Informed(db::sim::RunRequest(request, connection))) {
            state.SkipWithError("the administrator's run failed");
            break;
        }
    }
}
BENCHMARK(AdministratorRun);

void OwnPasswordRun(benchmark::State& state) {
    db::sim::SimFiles files(false);
    db::otl_connect connection;
    for (auto _ : state) {
        db::sim::AlterUserRequest request =
            db::sim::OwnPasswordChange("DEMO", "SCOTT", "tiger", "tiger");
        if (!db::sim::Informed(db::sim::RunRequest(request, connection))) {
            state.SkipWithError("the own-password run failed");
            break;
        }
    }
}
BENCHMARK(OwnPasswordRun);

}  // namespace

int main(int argc, char** argv) {
    // The stand-in library unless a client was named.
    setenv("ZEL_OCI_LIBRARY", OCISIM_LIBRARY, 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
