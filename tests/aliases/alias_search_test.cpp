// Where the aliases are looked for, over a fake Instant Client folder and
// fake homes, never the machine's own files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "alias_test_files.h"
#include "aliases/alias_search.h"
#include "aliases/tnsnames_parser.h"
#include "db/oci_loader.h"
#include "environment_variable.h"

namespace aliases {
namespace {

using db::EnvironmentVariable;
using testing::TempFolder;

TEST(AliasSearch, LooksInTnsAdminBesideTheClientUnderOracleHomeThenInTheUsersOwnFile) {
    const EnvironmentVariable tnsAdmin("TNS_ADMIN", "/t");
    const EnvironmentVariable oracleHome("ORACLE_HOME", "/o");
    const EnvironmentVariable home("HOME", "/h");
    EXPECT_EQ(AliasFileCandidates("/ic/libclntsh.so.19.1"),
              (std::vector<std::string>{"/t/tnsnames.ora", "/ic/network/admin/tnsnames.ora",
                                        "/o/network/admin/tnsnames.ora", "/h/.tnsnames.ora"}));
}

TEST(AliasSearch, UnsetOrEmptyPlacesAddNothing) {
    const EnvironmentVariable tnsAdmin("TNS_ADMIN", "");
    const EnvironmentVariable oracleHome("ORACLE_HOME", nullptr);
    const EnvironmentVariable home("HOME", nullptr);
    EXPECT_TRUE(AliasFileCandidates("").empty());
}

// The process's client is loaded once, so this is the one test here that
// loads it: a copy of the stand-in, reached through a link in another folder
// as a packaged Instant Client often is.
TEST(AliasSearch, KnownAliasesComeFromEveryPlaceInOrderBesideTheClientsRealFile) {
    const TempFolder folder;
    std::filesystem::create_directories(folder.path() / "instantclient");
    std::filesystem::create_directories(folder.path() / "lib");
    std::filesystem::copy_file(OCISIM_LIBRARY, folder / "instantclient/libclntsh.so.19.1");
    std::filesystem::create_symlink(folder / "instantclient/libclntsh.so.19.1",
                                    folder / "lib/libclntsh.so");
    const std::string admin =
        folder.Write("admin/tnsnames.ora", "FIRST = (X = 1)\nSHARED = (X = 1)\n");
    const std::string client = folder.Write("instantclient/network/admin/tnsnames.ora",
                                            "shared = (X = 2)\nCLIENT_ONLY = (X = 2)\n");
    const std::string oracleHomeFile = folder.Write("home/network/admin/tnsnames.ora",
                                                    "CLIENT_ONLY = (X = 3)\nHOME_ONLY = (X = 3)\n");
    const std::string user = folder.Write("user/.tnsnames.ora", "USER_ONLY = (X = 4)\n");

    const EnvironmentVariable library("ZEL_OCI_LIBRARY", (folder / "lib/libclntsh.so").c_str());
    const EnvironmentVariable tnsAdmin("TNS_ADMIN", (folder / "admin").c_str());
    const EnvironmentVariable oracleHome("ORACLE_HOME", (folder / "home").c_str());
    const EnvironmentVariable home("HOME", (folder / "user").c_str());
    EXPECT_EQ(testing::NamesAndFilesOf(KnownAliases(db::OracleClientFile())),
              (testing::NamesAndFiles{
                  {"FIRST", admin},
                  {"SHARED", admin},
                  {"CLIENT_ONLY", client},
                  {"HOME_ONLY", oracleHomeFile},
                  {"USER_ONLY", user},
              }));
}

// The demo ships a tnsnames.ora; it names what the stand-in's demo state
// answers to, no more and no less.
TEST(AliasSearch, TheDemoFileNamesTheDemoDatabases) {
    std::ifstream stateFile(DEMO_STATE);
    const nlohmann::json state = nlohmann::json::parse(stateFile);
    std::set<std::string> databases;
    for (const auto& [name, database] : state.at("databases").items()) {
        databases.insert(AliasKey(name));
    }
    std::set<std::string> named;
    for (const Alias& alias : ReadAliasFiles({DEMO_TNSNAMES}).aliases) {
        named.insert(AliasKey(alias.name));
    }
    EXPECT_EQ(named, databases);
}

}  // namespace
}  // namespace aliases
