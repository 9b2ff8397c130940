#include "pooled_threads.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Qt names every worker of a thread pool so.
constexpr char kPooledThreadName[] = "Thread (pooled)";

bool APooledThreadRuns() {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name == kPooledThreadName) {
            return true;
        }
    }
    return false;
}

}  // namespace

void AwaitPooledThreadsEnd() {
    // A worker that has been told to stop ends within microseconds; the bound
    // only keeps a stuck one from holding the test up for good.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (APooledThreadRuns() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
