#include "sim_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace simtest {

using namespace oci;

namespace {

const OraText* bytes(const std::string& text) {
    return reinterpret_cast<const OraText*>(text.data());
}

template <class T>
void free_handle(T*& handle, ub4 type) {
    if (handle != nullptr) {
        EXPECT_EQ(OCIHandleFree(handle, type), OCI_SUCCESS);
        handle = nullptr;
    }
}

}  // namespace

void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.label;
}

std::string verifier(const std::string& password, unsigned char salt_seed) {
    unsigned char salt[10];
    for (int i = 0; i < 10; ++i) {
        salt[i] = static_cast<unsigned char>(salt_seed * 31 + i);
    }
    char out[64];
    EXPECT_EQ(ocisim_make_verifier(password.c_str(), salt, out, sizeof out), 0);
    return out;
}

json account(const std::string& password, const json& extra) {
    json a = {{"verifier", verifier(password)}};
    a.update(extra);
    return a;
}

json base_state() {
    const json accounts = {
        {"SCOTT", account("tiger")},
        {"SYSTEM", account("manager", {{"may_alter_users", true}, {"may_read_version", true}})},
        {"LOCKED_USER", account("locked", {{"locked", true}})},
        {"EXPIRED_USER", account("expired", {{"expired", true}})},
        {"SOON_USER", account("soon", {{"expires_soon", true}})},
        {"MixedCase", account("secret")},
        {"OPS$ALICE", {{"identification", "external"}}},
    };
    json demo = {{"banners",
                  {"Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production",
                   "PL/SQL Release 19.0.0.0.0 - Production"}},
                 {"external_account", "OPS$ALICE"},
                 {"accounts", accounts}};
    json ora7 = {{"banners",
                  {"Oracle7 Server Release 7.3.4.0.0 - Production",
                   "PL/SQL Release 2.3.4.0.0 - Production"}},
                 {"accounts", accounts}};
    return {{"default_alias", "DEMO"},
            {"databases", {{"DEMO", demo}, {"ORA7", ora7}}},
            {"faults", json::array()}};
}

void SimTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ocisim-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    ::setenv("OCISIM_STATE", state_path().c_str(), 1);
    ::setenv("OCISIM_LOG", (folder_ + "/calls.log").c_str(), 1);
    SimTest::write_state(base_state());  // a fixture of another form writes its own after
}

void SimTest::TearDown() {
    close();
    EXPECT_EQ(ocisim_live_handles(), 0);
    ::unsetenv("OCISIM_STATE");
    ::unsetenv("OCISIM_LOG");
    std::filesystem::remove_all(folder_);
}

void SimTest::use_demo_state() const {
    std::filesystem::copy_file(OCISIM_DEMO_STATE, state_path(),
                               std::filesystem::copy_options::overwrite_existing);
}

void SimTest::write_state(const json& state) const {
    std::ofstream(state_path()) << state.dump(2);
}

json SimTest::read_state() const {
    return json::parse(std::ifstream(state_path()));
}

json SimTest::stored_account(const std::string& database, const std::string& name) const {
    return read_state().at("databases").at(database).at("accounts").at(name);
}

std::vector<std::string> SimTest::log_lines() const {
    std::vector<std::string> lines;
    std::ifstream in(folder_ + "/calls.log");
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

Outcome SimTest::outcome(sword status) const {
    Outcome result{status, 0, {}};
    char text[1024] = "";
    if (OCIErrorGet(error_, 1, nullptr, &result.code, reinterpret_cast<OraText*>(text), sizeof text,
                    OCI_HTYPE_ERROR) == OCI_SUCCESS) {
        result.text = text;
        EXPECT_TRUE(!result.text.empty() && result.text.back() == '\n') << result.text;
        if (!result.text.empty() && result.text.back() == '\n') {
            result.text.pop_back();
        }
    }
    return result;
}

Outcome SimTest::attach(const std::string& alias) {
    EXPECT_EQ(make_environment_(&env_), OCI_SUCCESS);
    EXPECT_EQ(OCIHandleAlloc(env_, reinterpret_cast<void**>(&error_), OCI_HTYPE_ERROR, 0, nullptr),
              OCI_SUCCESS);
    EXPECT_EQ(
        OCIHandleAlloc(env_, reinterpret_cast<void**>(&server_), OCI_HTYPE_SERVER, 0, nullptr),
        OCI_SUCCESS);
    EXPECT_EQ(
        OCIHandleAlloc(env_, reinterpret_cast<void**>(&service_), OCI_HTYPE_SVCCTX, 0, nullptr),
        OCI_SUCCESS);
    const Outcome attached = outcome(OCIServerAttach(server_, error_, bytes(alias),
                                                     static_cast<sb4>(alias.size()), OCI_DEFAULT));
    attached_ = attached.status == OCI_SUCCESS;
    EXPECT_EQ(OCIAttrSet(service_, OCI_HTYPE_SVCCTX, server_, 0, OCI_ATTR_SERVER, error_),
              OCI_SUCCESS);
    EXPECT_EQ(
        OCIHandleAlloc(env_, reinterpret_cast<void**>(&session_), OCI_HTYPE_SESSION, 0, nullptr),
        OCI_SUCCESS);
    return attached;
}

Outcome SimTest::sign_in(const std::string& user, const std::string& password, ub4 credentials) {
    EXPECT_EQ(OCIAttrSet(session_, OCI_HTYPE_SESSION, const_cast<char*>(user.data()),
                         static_cast<ub4>(user.size()), OCI_ATTR_USERNAME, error_),
              OCI_SUCCESS);
    EXPECT_EQ(OCIAttrSet(session_, OCI_HTYPE_SESSION, const_cast<char*>(password.data()),
                         static_cast<ub4>(password.size()), OCI_ATTR_PASSWORD, error_),
              OCI_SUCCESS);
    return outcome(OCISessionBegin(service_, error_, session_, credentials, OCI_DEFAULT));
}

Outcome SimTest::change_password(const std::string& user, const std::string& old_password,
                                 const std::string& new_password, ub4 mode) {
    OCIAttrSet(service_, OCI_HTYPE_SVCCTX, session_, 0, OCI_ATTR_SESSION, error_);
    return outcome(OCIPasswordChange(service_, error_, bytes(user), static_cast<ub4>(user.size()),
                                     bytes(old_password), static_cast<ub4>(old_password.size()),
                                     bytes(new_password), static_cast<ub4>(new_password.size()),
                                     mode));
}

Outcome SimTest::prepare(const std::string& text) {
    free_handle(statement_, OCI_HTYPE_STMT);
    EXPECT_EQ(
        OCIHandleAlloc(env_, reinterpret_cast<void**>(&statement_), OCI_HTYPE_STMT, 0, nullptr),
        OCI_SUCCESS);
    return outcome(OCIStmtPrepare(statement_, error_, bytes(text), static_cast<ub4>(text.size()),
                                  OCI_NTV_SYNTAX, OCI_DEFAULT));
}

Outcome SimTest::execute(ub4 iters, ub4 mode) {
    return outcome(OCIStmtExecute(service_, statement_, error_, iters, 0, nullptr, nullptr, mode));
}

Outcome SimTest::run(const std::string& text) {
    const Outcome prepared = prepare(text);
    return prepared.status == OCI_SUCCESS ? execute(1) : prepared;
}

void SimTest::expect_refused(const Refused& refused) {
    const json before = read_state();
    const Outcome ran = run(refused.statement);
    EXPECT_EQ(ran.status, OCI_ERROR);
    EXPECT_EQ(ran.code, refused.code) << ran.text;
    EXPECT_EQ(read_state(), before);
}

Outcome SimTest::sign_out() {
    return outcome(OCISessionEnd(service_, error_, session_, OCI_DEFAULT));
}

void SimTest::close() {
    if (session_ != nullptr) {
        OCISessionEnd(service_, error_, session_, OCI_DEFAULT);
    }
    if (attached_) {
        EXPECT_EQ(OCIServerDetach(server_, error_, OCI_DEFAULT), OCI_SUCCESS);
        attached_ = false;
    }
    free_handle(statement_, OCI_HTYPE_STMT);
    free_handle(session_, OCI_HTYPE_SESSION);
    free_handle(service_, OCI_HTYPE_SVCCTX);
    free_handle(server_, OCI_HTYPE_SERVER);
    free_handle(error_, OCI_HTYPE_ERROR);
    free_handle(env_, OCI_HTYPE_ENV);
}

Outcome SimTest::connect(const std::string& alias, const std::string& user,
                         const std::string& password) {
    close();
    const Outcome attached = attach(alias);
    return attached.status == OCI_SUCCESS ? sign_in(user, password) : attached;
}

std::string SimTest::first_text(const std::string& query,
                                const std::vector<std::pair<std::string, std::string>>& binds) {
    const Outcome prepared = prepare(query);
    if (prepared.status != OCI_SUCCESS) {
        return prepared.text;
    }
    // The client reads bound values when the statement runs: they must outlive the binds.
    std::vector<std::pair<std::string, std::string>> bound = binds;
    for (auto& [placeholder, value] : bound) {
        OCIBind* bind = nullptr;
        EXPECT_EQ(OCIBindByName(statement_, &bind, error_, bytes(placeholder),
                                static_cast<sb4>(placeholder.size()), value.data(),
                                static_cast<sb4>(value.size()), SQLT_CHR, nullptr, nullptr, nullptr,
                                0, nullptr, OCI_DEFAULT),
                  OCI_SUCCESS);
    }
    char value[64] = {};
    OCIDefine* define = nullptr;
    EXPECT_EQ(OCIDefineByPos(statement_, &define, error_, 1, value, sizeof value, SQLT_STR, nullptr,
                             nullptr, nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
    const Outcome fetched = execute(1);
    if (fetched.status == OCI_NO_DATA) {
        return "no row";
    }
    return fetched.status == OCI_SUCCESS ? std::string(value) : fetched.text;
}

std::string SimTest::user_column(const std::string& column, const std::string& user) {
    return first_text("select " + column + " from dba_users where username = :u", {{":u", user}});
}

}  // namespace simtest

namespace simtest {

sword utf8_environment(OCIEnv** env) {
    return OCIEnvNlsCreate(env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                           kAl32Utf8, kAl32Utf8);
}

bool proves(const std::string& verifier, const std::string& password) {
    if (verifier.size() != 62) {
        return false;
    }
    unsigned char salt[10];
    for (int i = 0; i < 10; ++i) {
        salt[i] =
            static_cast<unsigned char>(std::stoi(verifier.substr(42 + 2 * i, 2), nullptr, 16));
    }
    char out[64];
    return ocisim_make_verifier(password.c_str(), salt, out, sizeof out) == 0 && verifier == out;
}

}  // namespace simtest

namespace simtest {

std::string name_part(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        out += plain ? c : '_';
    }
    return out.empty() ? "_" : out;
}

}  // namespace simtest
