#include <benchmark/benchmark.h>

#include "account/alter_user_run.h"
#include "account/compose_alter_user.h"
#include "fakes/fake_database_session.h"
#include "fakes/logged_reporter.h"

namespace account {
namespace {

void BM_ComposeAlterUser(benchmark::State& state) {
    AlterUserRequest request;
    request.Username = "scott";
    request.PasswordType = static_cast<PasswordType>(state.range(0));
    request.NewValue = "cn=o'neil,ou=staff,o=acme";
    request.Expire = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComposeAlterUser(request, false));
    }
}
BENCHMARK(BM_ComposeAlterUser)->DenseRange(0, 3);

// One press of "Alter User" in advanced mode, from the attach to the detach; the run
// wipes its request, so each gets a fresh one.
void BM_AdvancedRun(benchmark::State& state) {
    testing::RunLog log;
    testing::LoggedReporter reporter(log);
    testing::FakeDatabaseSession session(log);
    for (auto _ : state) {
        AlterUserRequest request;
        request.Advanced = true;
        request.Database = "orcl";
        request.Username = "scott";
        request.DbaAccount = "system";
        request.DbaPassword = "bench";
        request.NewValue = "bench-new";
        request.RepeatValue = "bench-new";
        benchmark::DoNotOptimize(RunAlterUser(request, session, reporter));
        benchmark::DoNotOptimize(log.Entries().data());
        log.Clear();
        reporter.reports.clear();
    }
}
BENCHMARK(BM_AdvancedRun);

}  // namespace
}  // namespace account

BENCHMARK_MAIN();
