#include "db/oci_loader.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "base/environment.h"
#include "base/library_symbol.h"

namespace db {
namespace {

using base::Symbol;

template <typename Fn>
bool Require(void* library, const char* name, Fn& slot, std::string& missing) {
    slot = Symbol<Fn>(library, name);
    if (slot == nullptr && missing.empty()) {
        missing = name;
    }
    return slot != nullptr;
}

// Fills the table from an opened library; gives the name of the first entry
// point that neither the library nor a successor provides.
std::string Resolve(void* library, OciEntryPoints& calls) {
    std::string missing;
    calls.Initialize = Symbol<oci::OCIInitializeFn>(library, "OCIInitialize");
    calls.EnvNlsCreate = Symbol<oci::OCIEnvNlsCreateFn>(library, "OCIEnvNlsCreate");
    calls.EnvInit = Symbol<oci::OCIEnvInitFn>(library, "OCIEnvInit");
    calls.EnvCreate = Symbol<oci::OCIEnvCreateFn>(library, "OCIEnvCreate");
    // OCIEnvInit works only after OCIInitialize; without both, OCIEnvCreate
    // does the work of the two.
    if (calls.Initialize == nullptr || calls.EnvInit == nullptr) {
        calls.Initialize = nullptr;
        calls.EnvInit = nullptr;
        if (calls.EnvNlsCreate == nullptr && calls.EnvCreate == nullptr) {
            missing = "OCIEnvNlsCreate (or OCIEnvInit, or OCIEnvCreate)";
        }
    }
    Require(library, "OCIHandleAlloc", calls.HandleAlloc, missing);
    Require(library, "OCIHandleFree", calls.HandleFree, missing);
    Require(library, "OCIErrorGet", calls.ErrorGet, missing);
    Require(library, "OCIServerAttach", calls.ServerAttach, missing);
    Require(library, "OCIServerDetach", calls.ServerDetach, missing);
    Require(library, "OCIAttrSet", calls.AttrSet, missing);
    Require(library, "OCIAttrGet", calls.AttrGet, missing);
    Require(library, "OCISessionBegin", calls.SessionBegin, missing);
    Require(library, "OCISessionEnd", calls.SessionEnd, missing);
    Require(library, "OCIPasswordChange", calls.PasswordChange, missing);
    calls.StmtPrepare = Symbol<oci::OCIStmtPrepareFn>(library, "OCIStmtPrepare");
    if (calls.StmtPrepare == nullptr) {
        std::string successor;
        Require(library, "OCIStmtPrepare2", calls.StmtPrepare2, successor);
        Require(library, "OCIStmtRelease", calls.StmtRelease, successor);
        if (!successor.empty() && missing.empty()) {
            missing = "OCIStmtPrepare (or " + successor + ")";
        }
    }
    Require(library, "OCIStmtExecute", calls.StmtExecute, missing);
    Require(library, "OCIDefineByPos", calls.DefineByPos, missing);
    Require(library, "OCIBindByName", calls.BindByName, missing);
    calls.StmtFetch = Symbol<oci::OCIStmtFetchFn>(library, "OCIStmtFetch");
    if (calls.StmtFetch == nullptr) {
        calls.StmtFetch2 = Symbol<oci::OCIStmtFetch2Fn>(library, "OCIStmtFetch2");
        if (calls.StmtFetch2 == nullptr && missing.empty()) {
            missing = "OCIStmtFetch (or OCIStmtFetch2)";
        }
    }
    return missing;
}

// A name searched for through the dynamic loader is usually just absent,
// which says little; a path someone set, or a library that is there but
// cannot load (a missing dependency, the wrong architecture), says why.
bool SaysLittle(const std::string& candidate, const std::string& error) {
    return candidate.find('/') == std::string::npos &&
           error.rfind(candidate + ": cannot open shared object file", 0) == 0;
}

std::string StatusName(oci::sword status) {
    constexpr std::pair<oci::sword, const char*> kNames[] = {
        {oci::OCI_SUCCESS_WITH_INFO, "OCI_SUCCESS_WITH_INFO"},
        {oci::OCI_NEED_DATA, "OCI_NEED_DATA"},
        {oci::OCI_NO_DATA, "OCI_NO_DATA"},
        {oci::OCI_ERROR, "OCI_ERROR"},
        {oci::OCI_INVALID_HANDLE, "OCI_INVALID_HANDLE"},
        {oci::OCI_STILL_EXECUTING, "OCI_STILL_EXECUTING"},
    };
    std::string name = "status " + std::to_string(status);
    for (const auto& [known, text] : kNames) {
        if (known == status) {
            name = name + " (" + text + ")";
        }
    }
    return name;
}

// What the last OCIInitialize returned; a client that was never asked has
// nothing to report.
std::atomic<oci::sword> lastInitialization{oci::OCI_SUCCESS};

}  // namespace

std::vector<std::string> OracleClientCandidates() {
    std::vector<std::string> candidates;
    if (const char* path = base::NonEmptyVariable("ZEL_OCI_LIBRARY")) {
        candidates.emplace_back(path);
    }
    candidates.emplace_back("libclntsh.so");
    for (const char* release : {"23.1", "21.1", "19.1", "18.1", "12.1", "11.1"}) {
        candidates.push_back(std::string("libclntsh.so.") + release);
    }
    if (const char* home = base::NonEmptyVariable("ORACLE_HOME")) {
        candidates.push_back(std::string(home) + "/lib/libclntsh.so");
    }
    return candidates;
}

OracleClient LoadOracleClient(const std::vector<std::string>& candidates) {
    OracleClient client;
    std::string tried;
    std::string firstUseful;
    std::string last;
    for (const std::string& candidate : candidates) {
        tried += (tried.empty() ? "" : ", ") + candidate;
        // Lazily, as ODPI-C does: a client may name symbols of libraries a
        // machine holds only in part, which only calls we never make need.
        void* library = dlopen(candidate.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr) {
            const char* error = dlerror();
            last = error != nullptr ? error : candidate + ": not loadable";
            if (firstUseful.empty() && !SaysLittle(candidate, last)) {
                firstUseful = last;
            }
            continue;
        }
        std::string missing = Resolve(library, client.calls);
        if (missing.empty()) {
            return client;  // stays loaded: the table points into it
        }
        dlclose(library);
        client.calls = {};
        client.failure = candidate + " lacks the entry point " + missing;
        return client;
    }
    const std::string& reason = firstUseful.empty() ? last : firstUseful;
    client.failure = "tried " + tried + (reason.empty() ? "" : "; " + reason);
    return client;
}

const OracleClient& TheOracleClient() {
    static const OracleClient client = LoadOracleClient(OracleClientCandidates());
    return client;
}

std::string OracleClientFile() {
    const OracleClient& client = TheOracleClient();
    if (!client.Loaded()) {
        return std::string();
    }
    // The loader names the file that holds an address; any entry point of
    // the client will do.
    void* address = nullptr;
    static_assert(sizeof address == sizeof client.calls.HandleAlloc);
    std::memcpy(&address, &client.calls.HandleAlloc, sizeof address);
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return std::string();
    }
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(info.dli_fname, nullptr),
                                                           &std::free);
    return real != nullptr ? std::string(real.get()) : std::string(info.dli_fname);
}

std::string ClientUnavailableText(const std::string& failure) {
    return "The Oracle client library could not be loaded: " + failure +
           "\nInstall Oracle Instant Client and make libclntsh.so findable through "
           "LD_LIBRARY_PATH or ORACLE_HOME, or set ZEL_OCI_LIBRARY to its path.";
}

void InitializeOracleClient() noexcept {
    try {
        const OracleClient& client = TheOracleClient();
        // Without Initialize each OCIEnvCreate initialises the process itself.
        if (client.Loaded() && client.calls.Initialize != nullptr) {
            lastInitialization =
                client.calls.Initialize(oci::OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr);
        }
    } catch (...) {
        // Out of memory while loading: each operation loads again and says why it cannot.
    }
}

std::string InitializationFailure() {
    const oci::sword status = lastInitialization;
    if (status == oci::OCI_SUCCESS) {
        return "";
    }
    // The usual cause is a client that cannot find its own files.
    return "The Oracle client library " + OracleClientFile() +
           " could not be initialised: OCIInitialize returned " + StatusName(status) +
           ".\nMake the client's folder findable through LD_LIBRARY_PATH or /etc/ld.so.conf.d, "
           "and check that ORACLE_HOME and NLS_LANG, where set, suit this client.";
}

}  // namespace db
