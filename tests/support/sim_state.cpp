#include "sim_state.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace db::sim {
namespace {

using LiveHandlesFn = int (*)();
using MakeVerifierFn = int (*)(const char*, const unsigned char*, char*, unsigned);

struct SimLibrary {
    LiveHandlesFn liveHandles = nullptr;
    MakeVerifierFn makeVerifier = nullptr;
};

template <typename Fn>
Fn Resolve(void* library, const char* name) {
    void* address = library != nullptr ? dlsym(library, name) : nullptr;
    if (address == nullptr) {
        throw std::runtime_error(std::string("the stand-in lacks ") + name);
    }
    Fn function = nullptr;
    std::memcpy(&function, &address, sizeof function);
    return function;
}

const SimLibrary& Library() {
    static const SimLibrary library = [] {
        const char* path = std::getenv("ZEL_OCI_LIBRARY");
        if (path == nullptr) {
            throw std::runtime_error("ZEL_OCI_LIBRARY names no stand-in library");
        }
        void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        return SimLibrary{Resolve<LiveHandlesFn>(handle, "ocisim_live_handles"),
                          Resolve<MakeVerifierFn>(handle, "ocisim_make_verifier")};
    }();
    return library;
}

std::string MakeVerifier(const std::string& password, const std::array<unsigned char, 10>& salt) {
    char out[64] = {};
    if (Library().makeVerifier(password.c_str(), salt.data(), out, sizeof out) != 0) {
        throw std::runtime_error("the stand-in made no verifier");
    }
    return out;
}

nlohmann::json Accounts() {
    auto password = [](const char* clear, bool alterUsers = false) {
        return nlohmann::json{{"verifier", Verifier(clear)},
                              {"may_alter_users", alterUsers},
                              {"may_read_version", alterUsers},
                              {"may_read_users", alterUsers}};
    };
    nlohmann::json accounts = {
        {"SCOTT", password("tiger")},
        {"SYSTEM", password("manager", true)},
        {"LOCKED_USER", password("locked")},
        {"EXPIRED_USER", password("expired")},
        {"SOON_USER", password("soon")},
        {"OPS$ALICE", {{"identification", "external"}, {"certificate", ""}}},
    };
    accounts["LOCKED_USER"]["locked"] = true;
    accounts["EXPIRED_USER"]["expired"] = true;
    accounts["SOON_USER"]["expires_soon"] = true;
    return accounts;
}

nlohmann::json Database(std::vector<std::string> banners) {
    return {{"banners", banners}, {"external_account", "OPS$ALICE"}, {"accounts", Accounts()}};
}

// The stand-in syncs its store to disk after every change; memory-backed
// storage keeps that from slowing the tests, unless TMPDIR says otherwise.
std::filesystem::path Scratch() {
    if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm")) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

}  // namespace

int LiveHandles() {
    return Library().liveHandles();
}

std::string Verifier(const std::string& password) {
    return MakeVerifier(password, {0x5A, 0x17, 0x03, 0xC4, 0x9E, 0x21, 0x7B, 0x00, 0xF0, 0x42});
}

std::string VerifierWithSaltOf(const std::string& verifier, const std::string& password) {
    if (verifier.size() != 62 || verifier.rfind("S:", 0) != 0) {
        return "";
    }
    std::array<unsigned char, 10> salt{};
    for (std::size_t i = 0; i < salt.size(); ++i) {
        salt[i] =
            static_cast<unsigned char>(std::stoi(verifier.substr(42 + 2 * i, 2), nullptr, 16));
    }
    return MakeVerifier(password, salt);
}

nlohmann::json DemoState() {
    nlohmann::json state;
    state["default_alias"] = "DEMO";
    state["databases"]["DEMO"] =
        Database({"Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production",
                  "PL/SQL Release 19.0.0.0.0 - Production"});
    state["databases"]["ORA7"] = Database(
        {"Oracle7 Server Release 7.3.4.0.0 - Production", "PL/SQL Release 2.3.4.0.0 - Production"});
    // As the demo's: the default profile and one more.
    for (const char* name : {"DEMO", "ORA7"}) {
        state["databases"][name]["profiles"] = {{"APP_USERS", nlohmann::json::object()},
                                                {"DEFAULT", nlohmann::json::object()}};
    }
    state["databases"]["NOVIEW"] = state["databases"]["DEMO"];
    state["databases"]["NOVIEW"]["accounts"]["SYSTEM"]["may_read_version"] = false;
    state["databases"]["NOVIEW"]["accounts"]["SYSTEM"]["may_read_users"] = false;
    state["databases"]["NOROWS"] = Database({"PL/SQL Release 19.0.0.0.0 - Production"});
    state["faults"] = nlohmann::json::array();
    return state;
}

nlohmann::json Fault(const std::string& call, int code, const std::string& text, int status) {
    return {{"call", call}, {"code", code}, {"text", text}, {"status", status}};
}

SimFiles::SimFiles(bool logCalls) {
    static std::atomic<int> counter{0};
    folder_ = (Scratch() / ("ocisim-" + std::to_string(getpid()) + "-" + std::to_string(counter++)))
                  .string();
    std::filesystem::create_directories(folder_);
    state_ = folder_ + "/state.json";
    log_ = folder_ + "/calls.log";
    setenv("OCISIM_STATE", state_.c_str(), 1);
    if (logCalls) {
        setenv("OCISIM_LOG", log_.c_str(), 1);
    }
    Write(DemoState());
}

SimFiles::~SimFiles() {
    unsetenv("OCISIM_LOG");
    unsetenv("OCISIM_STATE");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void SimFiles::Write(const nlohmann::json& state) const {
    std::ofstream(state_, std::ios::trunc) << state.dump(2);
}

nlohmann::json SimFiles::Read() const {
    return nlohmann::json::parse(std::ifstream(state_));
}

nlohmann::json SimFiles::Accounts() const {
    const nlohmann::json defaults = {
        {"verifier", ""},
        {"locked", false},
        {"expired", false},
        {"expires_soon", false},
        {"identification", "password"},
        {"certificate", ""},
        {"directory", ""},
        {"may_alter_users", false},
        {"may_read_version", false},
        {"lock_timed", false},
        {"expiry_date", ""},
        {"may_read_users", false},
    };
    const nlohmann::json state = Read();
    nlohmann::json all;
    for (const auto& [database, content] : state.at("databases").items()) {
        for (const auto& [name, account] : content.at("accounts").items()) {
            nlohmann::json filled = defaults;
            filled.update(account);
            all[database][name] = filled;
        }
    }
    return all;
}

const nlohmann::json& SimFiles::Account(const nlohmann::json& state, const std::string& database,
                                        const std::string& name) const {
    return state.at("databases").at(database).at("accounts").at(name);
}

std::vector<std::string> SimFiles::LogLines() const {
    std::vector<std::string> lines;
    std::ifstream log(log_);
    for (std::string line; std::getline(log, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> SimFiles::CallNames() const {
    std::vector<std::string> names;
    for (const std::string& line : LogLines()) {
        names.push_back(line.substr(0, line.find(' ')));
    }
    return names;
}

void SimFiles::ClearLog() const {
    std::ofstream(log_, std::ios::trunc);
}

}  // namespace db::sim
