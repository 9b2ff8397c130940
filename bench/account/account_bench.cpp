#include <benchmark/benchmark.h>

#include "account/alter_user_run.h"
#include "account/compose_alter_user.h"
#include "fakes/fake_alter_user_form.h"
#include "fakes/fake_database_session.h"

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

// One press of "Alter User" in advanced mode, from the attach to the detach.
void BM_AdvancedRun(benchmark::State& state) {
    testing::RunLog log;
    testing::FakeAlterUserForm form(log);
    form.advanced = true;
    form.texts = {{IDC_DATABASE, "orcl"},          {IDC_USERNAME, "scott"},
                  {IDC_DBA_ACCOUNT, "system"},     {IDC_DBA_PASSWORD, "bench"},
                  {IDC_NEW_PASSWORD, "bench-new"}, {IDC_REPEAT_PASSWORD, "bench-new"}};
    form.checks = {{IDC_UNLOCK, true}};
    testing::FakeDatabaseSession session(log);
    for (auto _ : state) {
        RunAlterUser(form, session);
        benchmark::DoNotOptimize(log.Entries().data());
        log.Clear();
        form.textReads.clear();
    }
}
BENCHMARK(BM_AdvancedRun);

}  // namespace
}  // namespace account

BENCHMARK_MAIN();
