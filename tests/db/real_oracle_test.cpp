// Against a real Oracle database through the real client library. Runs only
// when ZEL_TEST_ORACLE_ALIAS, ZEL_TEST_DBA_ACCOUNT and ZEL_TEST_DBA_PASSWORD
// name a database and an administrator who may create and drop users.

#include <gtest/gtest.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "account/alter_user_run.h"
#include "db/oci_loader.h"
#include "db/otl_connect.h"
#include "sample_requests.h"

namespace db {
namespace {

std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A password for the throw-away user, made up for this run and never written down.
std::string FreshPassword() {
    unsigned char bytes[12];
    RAND_bytes(bytes, sizeof bytes);
    std::string password = "Kt";
    for (unsigned char b : bytes) {
        password += "abcdefghijkmnpqrstuvwxyz23456789"[b % 32];
    }
    return password + "_9";
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += "0123456789ABCDEF"[bytes[i] >> 4];
        out += "0123456789ABCDEF"[bytes[i] & 15];
    }
    return out;
}

// An 11g verifier ("S:", SHA-1 over password and salt, then the salt).
std::string Verifier(const std::string& password) {
    unsigned char salt[10];
    RAND_bytes(salt, sizeof salt);
    std::string input = password + std::string(reinterpret_cast<char*>(salt), sizeof salt);
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(input.data()), input.size(), digest);
    return "S:" + Hex(digest, sizeof digest) + Hex(salt, sizeof salt);
}

class RealOracleTest : public testing::Test {
protected:
    void SetUp() override {
        alias = Setting("ZEL_TEST_ORACLE_ALIAS");
        dba = Setting("ZEL_TEST_DBA_ACCOUNT");
        dbaPassword = Setting("ZEL_TEST_DBA_PASSWORD");
        if (alias.empty() || dba.empty() || dbaPassword.empty()) {
            GTEST_SKIP() << "set ZEL_TEST_ORACLE_ALIAS, ZEL_TEST_DBA_ACCOUNT and "
                            "ZEL_TEST_DBA_PASSWORD to run against a real Oracle database";
        }
        InitializeOracleClient();
        ASSERT_TRUE(TheOracleClient().Loaded()) << ClientUnavailableText(TheOracleClient().failure);
        ASSERT_EQ(InitializationFailure(), "");
        user = "KEYTURN_TEST_" + std::to_string(getpid());
        password = FreshPassword();
        AsAdministrator("create user " + user + " identified by \"" + password + "\"");
        AsAdministrator("grant create session to " + user);
        created = true;
    }

    void TearDown() override {
        if (created) {
            AsAdministrator("drop user " + user + " cascade");
        }
    }

    void AsAdministrator(const std::string& statement) {
        otl_connect connection;
        connection.AttachServer(alias);
        connection.BeginSession(dba, dbaPassword);
        connection.ExecuteStatement(statement);
        connection.EndSession();
        connection.DetachServer();
    }

    // Runs one request and expects its success box.
    void ExpectSuccess(sim::AlterUserRequest request, const char* what) {
        otl_connect connection;
        const sim::Ran ran = sim::RunRequest(request, connection);
        ASSERT_EQ(ran.reports.size(), 1u) << what;
        EXPECT_EQ(ran.reports[0].kind, sim::Kind::Information)
            << what << ": " << ran.reports[0].code;
        EXPECT_FALSE(connection.SignedIn());
    }

    void ExpectAdministratorChange(int type, const std::string& value, bool unlock, bool expire,
                                   const char* what) {
        sim::AlterUserRequest request =
            sim::AdministratorChange(alias, dba, dbaPassword, user, type, value);
        request.Lock = unlock ? account::LockChoice::Unlock : account::LockChoice::Lock;
        request.Expire = expire;
        ExpectSuccess(request, what);
    }

    std::string alias, dba, dbaPassword, user, password;
    bool created = false;
};

TEST_F(RealOracleTest, OwnPasswordAndEveryAdministratorChange) {
    const std::string next = FreshPassword();
    ExpectSuccess(sim::OwnPasswordChange(alias, user, password, next), "own password");
    // Signing in with the new password proves the change.
    {
        otl_connect connection;
        connection.AttachServer(alias);
        connection.BeginSession(user, next);
        connection.EndSession();
    }
    ExpectAdministratorChange(0, FreshPassword(), true, false, "new password, unlocked");
    ExpectAdministratorChange(0, FreshPassword(), false, true, "new password, locked, expired");
    ExpectAdministratorChange(1, Verifier(FreshPassword()), true, false, "hash value");
    ExpectAdministratorChange(0, "", false, false, "lock");
    ExpectAdministratorChange(0, "", true, false, "unlock");
    ExpectAdministratorChange(0, "", true, true, "expire");
    ExpectAdministratorChange(2, "", true, false, "external");
    ExpectAdministratorChange(3, "cn=" + user + ",o=keyturn", true, false, "global");
}

}  // namespace
}  // namespace db
