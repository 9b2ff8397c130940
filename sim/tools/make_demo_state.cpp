// Writes the demo database's account store (sim/demo_state.json) to the file
// named on the command line, or to standard output. The passwords below are
// the demo's published accounts; only their verifiers reach the file.

#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "state.h"
#include "verifier.h"

namespace {

using ocisim::Account;
using ocisim::Database;

// Fixed salts, so that running the generator again gives the same file.
ocisim::Salt salt_for(const std::string& database, const std::string& account) {
    const std::string seed = "keyturn demo " + database + "/" + account;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(seed.data(), seed.size(), digest, &size, EVP_sha1(), nullptr);
    ocisim::Salt salt{};
    std::copy(digest, digest + salt.size(), salt.begin());
    return salt;
}

Account password_account(const std::string& database, const std::string& name,
                         const std::string& password) {
    Account account;
    account.verifier = ocisim::make_verifier(password, salt_for(database, name));
    return account;
}

Database database(const std::string& alias, std::vector<std::string> banners, std::string version,
                  const std::string& administrator, bool administrator_reads_view) {
    Database db;
    db.banners = std::move(banners);
    db.version = std::move(version);
    db.profiles["APP_USERS"] = {};
    // An application's account, in the profile for applications; every other account
    // stays in the default profile, for an administrator to move.
    Account& application = db.accounts["APP_USER"] = password_account(alias, "APP_USER", "app");
    application.profile = "APP_USERS";
    db.accounts["SCOTT"] = password_account(alias, "SCOTT", "tiger");
    Account& dba = db.accounts[administrator] = password_account(alias, administrator, "manager");
    dba.may_alter_users = true;
    dba.may_read_version = administrator_reads_view;
    dba.may_read_users = administrator_reads_view;
    db.accounts["SCOTT"].expiry_date = "2027-06-30";
    db.accounts["LOCKED_USER"] = password_account(alias, "LOCKED_USER", "locked");
    db.accounts["LOCKED_USER"].locked = true;
    Account& timed = db.accounts["TIMED_USER"] = password_account(alias, "TIMED_USER", "timed");
    timed.locked = true;
    timed.lock_timed = true;
    db.accounts["EXPIRED_USER"] = password_account(alias, "EXPIRED_USER", "expired");
    db.accounts["EXPIRED_USER"].expired = true;
    db.accounts["EXPIRED_USER"].expiry_date = "2026-11-30";
    db.accounts["SOON_USER"] = password_account(alias, "SOON_USER", "soon");
    db.accounts["SOON_USER"].expires_soon = true;
    db.accounts["SOON_USER"].expiry_date = "2027-01-05";
    return db;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> release19 = {
        "Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production",
        "PL/SQL Release 19.0.0.0.0 - Production"};
    ocisim::State state;
    state.default_alias = "DEMO";

    // Older than the release update 19.12, which brought password rollover to release 19.
    Database demo = database("DEMO", release19, "19.3.0.0.0", "SYSTEM", true);
    demo.external_account = "OPS$ALICE";
    demo.accounts["OPS$ALICE"].identification = "external";
    demo.accounts["GUSER"].identification = "global";
    demo.accounts["GUSER"].directory = "cn=guser,o=example";
    state.databases["DEMO"] = std::move(demo);

    state.databases["ORA7"] = database(
        "ORA7",
        {"Oracle7 Server Release 7.3.4.0.0 - Production", "PL/SQL Release 2.3.4.0.0 - Production"},
        "7.3.4.0.0", "SYSTEM", true);
    state.databases["NOVIEW"] = database("NOVIEW", release19, "19.3.0.0.0", "NOVIEW_DBA", false);

    // Its applications' changed passwords roll over: the one before signs in for a day.
    Database demo21 = database("DEMO21",
                               {"Oracle Database 21c Enterprise Edition Release 21.0.0.0.0 - "
                                "Production",
                                "PL/SQL Release 21.0.0.0.0 - Production"},
                               "21.3.0.0.0", "SYSTEM", true);
    demo21.profiles["APP_USERS"].password_rollover_time = 1;
    state.databases["DEMO21"] = std::move(demo21);

    const std::string text = ocisim::state_to_json(state).dump(2) + "\n";
    if (argc < 2) {
        std::cout << text;
        return 0;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << text;
    if (!out.flush()) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
