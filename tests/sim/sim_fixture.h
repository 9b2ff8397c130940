#pragma once

// A connection to the stand-in over its C entry points, on an account store
// written for each test in a folder of its own.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "oci_entry_points.h"

namespace simtest {

namespace oci = ocisim::oci;
using nlohmann::json;

// The verifier of `password`, salted by `salt_seed`.
std::string verifier(const std::string& password, unsigned char salt_seed = 7);

// A password account; `extra` overrides or adds fields.
json account(const std::string& password, const json& extra = json::object());

// DEMO (release 19, the default; external account OPS$ALICE) and ORA7,
// each with SCOTT/tiger, SYSTEM/manager (may alter users and read the
// banner view), LOCKED_USER/locked, EXPIRED_USER/expired, SOON_USER/soon
// and "MixedCase"/secret, a name that exists only quoted.
json base_state();

// The release probe, single-spaced.
inline const std::string kVersionProbe =
    "select to_number(substr(banner, instr(banner, '.')-2, 2)) from sys.v_$version "
    "where banner like '%Oracle%Release%'";

// A statement the database refuses, with the error it gives.
struct Refused {
    const char* label;
    const char* statement;
    oci::sb4 code;
};

void PrintTo(const Refused& c, std::ostream* os);

struct Outcome {
    oci::sword status;
    oci::sb4 code = 0;  // from OCIErrorGet, record 1; 0 when it had none
    std::string text;   // without the line feed that ends it
};

class SimTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The store as one file; a fixture may keep it in another form.
    virtual void write_state(const json& state) const;
    virtual json read_state() const;
    json stored_account(const std::string& database, const std::string& name) const;
    std::vector<std::string> log_lines() const;
    std::string folder() const { return folder_; }
    std::string state_path() const { return folder_ + "/state.json"; }
    // The committed demo databases in place of the test's own.
    void use_demo_state() const;

    // The steps of a connection; each gives the call's outcome.
    Outcome attach(const std::string& alias);
    Outcome sign_in(const std::string& user, const std::string& password,
                    oci::ub4 credentials = oci::OCI_CRED_RDBMS);
    Outcome change_password(const std::string& user, const std::string& old_password,
                            const std::string& new_password, oci::ub4 mode = oci::OCI_AUTH);
    // Prepares `text` on a fresh statement handle (kept in statement_).
    Outcome prepare(const std::string& text);
    Outcome execute(oci::ub4 iters, oci::ub4 mode = oci::OCI_DEFAULT);
    // prepare + execute with one iteration, for statements that are no query.
    Outcome run(const std::string& text);
    // Runs the statement on the session signed in: it fails with its error, and the
    // store stays as it was.
    void expect_refused(const Refused& refused);
    Outcome sign_out();
    // Ends, detaches and frees whatever is still held.
    void close();
    // A connection of its own: closes the one before, attaches and signs in; the sign-in's
    // outcome, or the attach's where that failed.
    Outcome connect(const std::string& alias, const std::string& user, const std::string& password);
    // The first column of the query's first row, read as text on the session signed in,
    // with each placeholder bound to its text; "no row", or the text of the error the
    // query gives.
    std::string first_text(const std::string& query,
                           const std::vector<std::pair<std::string, std::string>>& binds = {});
    // One column of DBA_USERS for `user`, as first_text reads it.
    std::string user_column(const std::string& column, const std::string& user);

    Outcome outcome(oci::sword status) const;

    // How attach() makes its environment.
    std::function<oci::sword(oci::OCIEnv**)> make_environment_ = [](oci::OCIEnv** env) {
        return OCIEnvInit(env, oci::OCI_DEFAULT, 0, nullptr);
    };
    oci::OCIEnv* env_ = nullptr;
    oci::OCIError* error_ = nullptr;
    oci::OCIServer* server_ = nullptr;
    oci::OCISvcCtx* service_ = nullptr;
    oci::OCISession* session_ = nullptr;
    oci::OCIStmt* statement_ = nullptr;

private:
    std::string folder_;
    bool attached_ = false;
};

}  // namespace simtest

namespace simtest {

// An environment that says its texts are UTF-8, as the program makes it.
oci::sword utf8_environment(oci::OCIEnv** env);

// Whether `password` gives `verifier` with the verifier's own salt.
bool proves(const std::string& verifier, const std::string& password);

}  // namespace simtest

namespace simtest {

// A piece of a test's name: letters, digits and underscores only.
std::string name_part(const std::string& text);

}  // namespace simtest
