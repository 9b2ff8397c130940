// The account store on disk: read when an environment is made, replaced
// whole after each change.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "rerun_as_nobody.h"
#include "state_folder_fixture.h"

namespace simtest {
namespace {

using namespace oci;

using StateFile = SimTest;

ino_t inode(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_ino;
}

TEST_F(StateFile, AChangeReplacesTheFileWhole) {
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    ASSERT_EQ(sign_in("system", "manager").status, OCI_SUCCESS);
    const ino_t before = inode(state_path());
    ASSERT_EQ(run("alter user scott account lock").status, OCI_SUCCESS);
    // A rename, not a rewrite in place: a reader never sees half a file.
    EXPECT_NE(inode(state_path()), before);
    EXPECT_TRUE(stored_account("DEMO", "SCOTT").at("locked"));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"calls.log", "state.json"}));
}

TEST_F(StateFile, AChangeThatCannotBeSavedFailsAndIsNotKept) {
    if (::geteuid() == 0) {
        EXPECT_EQ(unprivileged::RerunCurrentTestAsNobody(), 0);
        return;
    }
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    const json before = read_state();
    ASSERT_EQ(::chmod(folder().c_str(), 0500), 0);

    const Outcome changed = change_password("scott", "tiger", "lion");
    EXPECT_EQ(changed.code, 604) << changed.text;
    EXPECT_NE(changed.text.find("Permission denied"), std::string::npos) << changed.text;
    // Not kept in memory either: the old password still signs in.
    EXPECT_EQ(sign_in("scott", "tiger").status, OCI_SUCCESS);
    ASSERT_EQ(sign_out().status, OCI_SUCCESS);

    ASSERT_EQ(sign_in("system", "manager").status, OCI_SUCCESS);
    EXPECT_EQ(run("alter user scott account lock").code, 604);
    ASSERT_EQ(sign_out().status, OCI_SUCCESS);
    EXPECT_EQ(sign_in("scott", "tiger").status, OCI_SUCCESS);

    EXPECT_EQ(read_state(), before);
    ASSERT_EQ(::chmod(folder().c_str(), 0700), 0);
}

TEST_F(StateFile, ALiteralThatIsNotUtf8IsRefusedAndNothingChanges) {
    make_environment_ = utf8_environment;
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    ASSERT_EQ(sign_in("system", "manager").status, OCI_SUCCESS);
    const json before = read_state();
    for (const char* statement :
         {"alter user scott identified by values 'S:\xC3('",
          "alter user scott identified externally as 'cn=\xFC'",
          "alter user scott identified globally as 'cn=caf\xE9,o=example'"}) {
        const Outcome refused = run(statement);
        EXPECT_EQ(refused.code, 29275) << statement;
        EXPECT_EQ(refused.text, "ORA-29275: partial multibyte character");
    }
    EXPECT_EQ(read_state(), before);
    // Nor in memory: the account still signs in with its password.
    ASSERT_EQ(sign_out().status, OCI_SUCCESS);
    EXPECT_EQ(sign_in("scott", "tiger").status, OCI_SUCCESS);
}

// In both forms of the store, processes changing one database at once keep
// every change, and so do those changing different ones.
template <class Store>
using ChangesAtOnce = Store;
using StoreForms = ::testing::Types<SimTest, StateFolder>;
TYPED_TEST_SUITE(ChangesAtOnce, StoreForms);

TYPED_TEST(ChangesAtOnce, AreAllKept) {
    constexpr int kProcesses = 4;
    constexpr int kAccountsEach = 12;
    auto state = base_state();
    auto name = [](int process, int account) {
        return "U" + std::to_string(process) + "_" + std::to_string(account);
    };
    for (int p = 0; p < kProcesses; ++p) {
        for (int a = 0; a < kAccountsEach; ++a) {
            state["databases"][p % 2 == 0 ? "DEMO" : "ORA7"]["accounts"][name(p, a)] =
                account("pw");
        }
    }
    this->write_state(state);
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(start[1]);
            int failures = this->attach(p % 2 == 0 ? "DEMO" : "ORA7").status == OCI_SUCCESS ? 0 : 1;
            failures += this->sign_in("system", "manager").status == OCI_SUCCESS ? 0 : 1;
            // All begin their changes together once the parent lets them go.
            char go = 0;
            failures += ::read(start[0], &go, 1) < 0 ? 1 : 0;
            for (int a = 0; a < kAccountsEach; ++a) {
                failures +=
                    this->run("alter user " + name(p, a) + " account lock").status == OCI_SUCCESS
                        ? 0
                        : 1;
            }
            // A password change goes through the same store.
            if (p == 0) {
                failures += this->change_password("scott", "tiger", "lion", OCI_DEFAULT).status ==
                                    OCI_SUCCESS
                                ? 0
                                : 1;
            }
            ::_exit(failures);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    for (int p = 0; p < kProcesses; ++p) {
        for (int a = 0; a < kAccountsEach; ++a) {
            EXPECT_TRUE(this->stored_account(p % 2 == 0 ? "DEMO" : "ORA7", name(p, a)).at("locked"))
                << name(p, a);
        }
    }
    EXPECT_TRUE(proves(this->stored_account("DEMO", "SCOTT").at("verifier"), "lion"));
}

TEST_F(StateFile, IsReadAgainForEachEnvironment) {
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    EXPECT_EQ(sign_in("scott", "tiger").status, OCI_SUCCESS);
    close();
    auto state = base_state();
    state["databases"]["DEMO"]["accounts"]["SCOTT"]["locked"] = true;
    write_state(state);
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    EXPECT_EQ(sign_in("scott", "tiger").code, 28000);
}

TEST_F(StateFile, AbsentFieldsTakeTheirDefaults) {
    write_state(
        {{"databases", {{"ONLY", {{"accounts", {{"BARE", {{"verifier", verifier("pw")}}}}}}}}}});
    ASSERT_EQ(attach("only").status, OCI_SUCCESS);
    EXPECT_EQ(sign_in("bare", "pw").status, OCI_SUCCESS);
}

TEST_F(StateFile, AnUnreadableStoreRefusesTheEnvironment) {
    std::ofstream(state_path()) << "{ not json";
    EXPECT_EQ(OCIEnvInit(&env_, OCI_DEFAULT, 0, nullptr), OCI_ERROR);
    EXPECT_EQ(env_, nullptr);
    EXPECT_EQ(OCIEnvCreate(&env_, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr),
              OCI_ERROR);
    EXPECT_EQ(OCIInitialize(OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr), OCI_ERROR);
}

TEST_F(StateFile, WithoutAStoreNoDatabaseIsKnownAndStderrSaysOnceHowToNameOne) {
    ::unsetenv("OCISIM_STATE");
    testing::internal::CaptureStderr();
    EXPECT_EQ(OCIInitialize(OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr), OCI_SUCCESS);
    EXPECT_EQ(attach("DEMO").code, 12154);
    EXPECT_EQ(OCIInitialize(OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr), OCI_SUCCESS);
    const std::string said = testing::internal::GetCapturedStderr();
    const std::size_t first = said.find("OCISIM_STATE is not set");
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.rfind("OCISIM_STATE is not set"), first) << said;
    EXPECT_NE(said.find("sim/demo_state.json"), std::string::npos) << said;
}

}  // namespace
}  // namespace simtest
