#include "rerun_as_nobody.h"

#include <gtest/gtest.h>
#include <link.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace unprivileged {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

bool IsSystemFile(const std::string& path) {
    for (const char* folder : {"/usr/", "/lib/", "/lib64/", "/lib32/"}) {
        if (path.rfind(folder, 0) == 0) {
            return true;
        }
    }
    return false;
}

// The shared objects this process loaded from outside the system's folders:
// the build's own libraries, which the copy must find again.
std::vector<fs::path> OwnLibraries() {
    std::vector<fs::path> found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (!name.empty() && name.front() == '/' && !IsSystemFile(name)) {
                static_cast<std::vector<fs::path>*>(data)->emplace_back(name);
            }
            return 0;
        },
        &found);
    return found;
}

// A folder of nobody's holding what the run needs; removed again when it ends.
class NobodysFolder {
public:
    NobodysFolder() {
        std::string pattern = (fs::temp_directory_path() / "keyturn-nobody-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~NobodysFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    NobodysFolder(const NobodysFolder&) = delete;
    NobodysFolder& operator=(const NobodysFolder&) = delete;

    const fs::path& path() const { return path_; }

    // A copy of `file` in the folder, owned by nobody; empty when it failed.
    fs::path Copy(const fs::path& file) const {
        const fs::path copy = path_ / file.filename();
        std::error_code error;
        fs::copy_file(file, copy, fs::copy_options::overwrite_existing, error);
        if (error || ::chown(copy.c_str(), kNobody, kNobody) != 0) {
            return {};
        }
        return copy;
    }

    bool HandOver() const { return ::chown(path_.c_str(), kNobody, kNobody) == 0; }

private:
    fs::path path_;
};

int Run(std::vector<std::string> argv, std::vector<std::string> environment,
        const fs::path& folder) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (std::string& arg : argv) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);
    std::vector<char*> env;
    env.reserve(environment.size() + 1);
    for (std::string& entry : environment) {
        env.push_back(entry.data());
    }
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The build folder may be closed to nobody; the copies' folder is not.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t child = 0;
    const int started = ::posix_spawnp(&child, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        return -1;
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace

int RerunCurrentTestAsNobody() {
    const NobodysFolder folder;
    if (folder.path().empty() || !folder.HandOver()) {
        return -1;
    }
    const fs::path program = folder.Copy(fs::read_symlink("/proc/self/exe"));
    if (program.empty()) {
        return -1;
    }
    for (const fs::path& library : OwnLibraries()) {
        if (folder.Copy(library).empty()) {
            return -1;
        }
    }

    std::vector<std::string> environment;
    std::string libraryPath = "LD_LIBRARY_PATH=" + folder.path().string();
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind("LD_LIBRARY_PATH=", 0) == 0) {
            libraryPath += ":" + text.substr(std::string("LD_LIBRARY_PATH=").size());
        } else {
            environment.push_back(text);
        }
    }
    environment.push_back(libraryPath);

    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string id = std::to_string(kNobody);
    return Run({"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", program.string(),
                std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()},
               environment, folder.path());
}

}  // namespace unprivileged
