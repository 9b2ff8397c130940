// How a server takes its time: a delay before it answers an attach, and a server that
// stops answering at some call, as a host that has gone away or a link that goes quiet.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "sim_fixture.h"

namespace simtest {
namespace {

using namespace oci;

using Answer = SimTest;

TEST_F(Answer, AnAttachWaitsForTheDatabasesDelayWhichAChangeKeeps) {
    auto state = base_state();
    state["databases"]["DEMO"]["answer_delay_ms"] = 300;
    write_state(state);

    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    ASSERT_EQ(sign_in("system", "manager").status, OCI_SUCCESS);
    ASSERT_EQ(run("alter user scott account lock").status, OCI_SUCCESS);

    const json stored = read_state().at("databases");
    EXPECT_EQ(stored.at("DEMO").at("answer_delay_ms"), 300);
    EXPECT_FALSE(stored.at("ORA7").contains("answer_delay_ms"));
}

// Runs `steps` in a child process, which ends when they are done; gives its pid.
template <class Steps>
pid_t in_child(Steps steps) {
    const pid_t child = ::fork();
    if (child == 0) {
        steps();
        ::_exit(0);
    }
    return child;
}

// Whether `child` still runs after a while; it is ended either way.
bool still_blocked(pid_t child) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int status = 0;
    const bool running = ::waitpid(child, &status, WNOHANG) == 0;
    if (running) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    return running;
}

TEST_F(Answer, AServerThatStopsAnsweringBlocksThatCall) {
    struct Case {
        const char* at;
        bool changed;  // the store holds the change, whose answer never came
    };
    for (const Case& c : {Case{"OCIServerAttach", false}, Case{"OCISessionBegin", false},
                          Case{"OCIStmtExecute", false}, Case{"change", true}}) {
        SCOPED_TRACE(c.at);
        auto state = base_state();
        state["databases"]["DEMO"]["stops_answering_at"] = c.at;
        write_state(state);

        const pid_t child = in_child([this] {
            attach("DEMO");
            sign_in("system", "manager");
            run("alter user scott account lock");
        });
        ASSERT_GT(child, 0);
        EXPECT_TRUE(still_blocked(child));
        EXPECT_EQ(stored_account("DEMO", "SCOTT").value("locked", false), c.changed);
    }
    // The other database still answers.
    ASSERT_EQ(attach("ORA7").status, OCI_SUCCESS);
    EXPECT_EQ(sign_in("scott", "tiger").status, OCI_SUCCESS);
}

}  // namespace
}  // namespace simtest
