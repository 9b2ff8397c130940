#include "app/shutdown_limit.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace app {
namespace {

// A teardown that never returns, as Qt's Wayland platform can hang in one.
TEST(ShutdownLimit, EndsAProcessThatCannotEndByItselfWithStatusZero) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        EndWithin(std::chrono::seconds(1));
        for (;;) {
            pause();
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace app
