// The account store kept in a folder, one file per database: what a change
// locks and writes, and that changes to different databases go on together.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "state_folder_fixture.h"

namespace simtest {
namespace {

using namespace oci;

ino_t inode(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

TEST_F(StateFolder, IsReadLikeTheOneFileStore) {
    // The default alias comes from store.json, the accounts from each database's file.
    ASSERT_EQ(attach("").status, OCI_SUCCESS);
    EXPECT_EQ(sign_in("scott", "tiger").status, OCI_SUCCESS);
    close();
    ASSERT_EQ(attach("ora7").status, OCI_SUCCESS);
    EXPECT_EQ(sign_in("locked_user", "locked").code, 28000);
}

TEST_F(StateFolder, AChangeReplacesItsDatabasesFileAndNoOther) {
    const ino_t demo = inode(database_file("DEMO"));
    const ino_t ora7 = inode(database_file("ORA7"));
    const ino_t store_json = inode(store() + "/store.json");
    ASSERT_EQ(attach("DEMO").status, OCI_SUCCESS);
    ASSERT_EQ(sign_in("system", "manager").status, OCI_SUCCESS);
    ASSERT_EQ(change_password("scott", "tiger", "lion", OCI_DEFAULT).status, OCI_SUCCESS);
    // Renamed into place: a reader never sees half a file.
    EXPECT_NE(inode(database_file("DEMO")), demo);
    ASSERT_EQ(run("alter user scott account lock").status, OCI_SUCCESS);

    EXPECT_TRUE(stored_account("DEMO", "SCOTT").at("locked"));
    EXPECT_TRUE(proves(stored_account("DEMO", "SCOTT").at("verifier"), "lion"));
    EXPECT_EQ(inode(database_file("ORA7")), ora7);
    EXPECT_EQ(inode(store() + "/store.json"), store_json);
    EXPECT_FALSE(stored_account("ORA7", "SCOTT").value("locked", false));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(store() + "/databases")) {
        ++files;
    }
    EXPECT_EQ(files, 2U);
}

TEST_F(StateFolder, AChangeWaitsOnlyForItsOwnDatabase) {
    // As another process in the middle of a change to ORA7 holds it.
    const int held = ::open(database_file("ORA7").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    int status = 0;
    const pid_t demo = LockScottElsewhere("DEMO", held);
    ASSERT_EQ(::waitpid(demo, &status, 0), demo);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(stored_account("DEMO", "SCOTT").at("locked"));

    const pid_t ora7 = LockScottElsewhere("ORA7", held);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(::waitpid(ora7, &status, WNOHANG), 0) << "changed ORA7 while it was locked";
    EXPECT_FALSE(stored_account("ORA7", "SCOTT").value("locked", false));
    ::close(held);
    ASSERT_EQ(::waitpid(ora7, &status, 0), ora7);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(stored_account("ORA7", "SCOTT").at("locked"));
}

TEST_F(StateFolder, AFaultIsUsedUpInStoreJson) {
    auto state = base_state();
    state["faults"] = {{{"call", "OCIServerAttach"}, {"code", 12541}, {"times", 1}}};
    write_state(state);
    EXPECT_EQ(attach("DEMO").code, 12541);
    close();
    EXPECT_EQ(attach("DEMO").status, OCI_SUCCESS);
    EXPECT_TRUE(json::parse(std::ifstream(store() + "/store.json")).at("faults").empty());
}

TEST_F(StateFolder, DatabasesInStoreJsonAreRefused) {
    std::ofstream(store() + "/store.json") << base_state().dump();
    EXPECT_EQ(OCIInitialize(OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr), OCI_ERROR);
}

}  // namespace
}  // namespace simtest
