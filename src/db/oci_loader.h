#pragma once

#include <string>
#include <vector>

#include "db/oci_api.h"

namespace db {

// The OCI entry points, resolved from one client library. Where a current
// client has dropped a deprecated entry point, its pointer stays null and the
// documented successor is used instead; otl_connect picks whichever is set.
struct OciEntryPoints {
    oci::OCIInitializeFn Initialize = nullptr;  // null: OCIEnvCreate initialises itself
    // The environment is made by the first of these that is set: only
    // OCIEnvNlsCreate can declare that our texts are UTF-8.
    oci::OCIEnvNlsCreateFn EnvNlsCreate = nullptr;
    oci::OCIEnvInitFn EnvInit = nullptr;
    oci::OCIEnvCreateFn EnvCreate = nullptr;
    oci::OCIHandleAllocFn HandleAlloc = nullptr;
    oci::OCIHandleFreeFn HandleFree = nullptr;
    oci::OCIErrorGetFn ErrorGet = nullptr;
    oci::OCIServerAttachFn ServerAttach = nullptr;
    oci::OCIServerDetachFn ServerDetach = nullptr;
    oci::OCIAttrSetFn AttrSet = nullptr;
    oci::OCIAttrGetFn AttrGet = nullptr;
    oci::OCISessionBeginFn SessionBegin = nullptr;
    oci::OCISessionEndFn SessionEnd = nullptr;
    oci::OCIPasswordChangeFn PasswordChange = nullptr;
    oci::OCIStmtPrepareFn StmtPrepare = nullptr;  // null: use StmtPrepare2 and StmtRelease
    oci::OCIStmtPrepare2Fn StmtPrepare2 = nullptr;
    oci::OCIStmtReleaseFn StmtRelease = nullptr;
    oci::OCIStmtExecuteFn StmtExecute = nullptr;
    oci::OCIDefineByPosFn DefineByPos = nullptr;
    oci::OCIBindByNameFn BindByName = nullptr;
    oci::OCIStmtFetchFn StmtFetch = nullptr;  // null: use StmtFetch2
    oci::OCIStmtFetch2Fn StmtFetch2 = nullptr;
};

// The outcome of looking for the client library: a full table of entry
// points, or the reason there is none.
struct OracleClient {
    OciEntryPoints calls;
    // Empty when the library loaded; otherwise what was tried and why it failed.
    std::string failure;

    bool Loaded() const { return failure.empty(); }
};

// The libraries to try, in order: ZEL_OCI_LIBRARY, libclntsh.so through the
// dynamic loader, the versioned names of current releases, then
// $ORACLE_HOME/lib/libclntsh.so. Unset or empty variables add nothing.
std::vector<std::string> OracleClientCandidates();

// Loads the first candidate that opens. One that opens but lacks an entry
// point ends the search, and what it lacks is the failure. The library stays
// loaded for the life of the process once it is usable.
OracleClient LoadOracleClient(const std::vector<std::string>& candidates);

// The process's one client, loaded from OracleClientCandidates() on first use.
const OracleClient& TheOracleClient();

// The file the process's client was loaded from, symbolic links resolved, so
// that the client's own folder can be found; empty when none could be loaded.
std::string OracleClientFile();

// The text every database operation raises when there is no usable client.
std::string ClientUnavailableText(const std::string& failure);

// Initialises the client for the process; called once at start. Its failure, like a
// client that could not be loaded, is what every database operation then raises.
void InitializeOracleClient() noexcept;

// Why the last initialisation failed, as every database operation then
// reports it; empty when it did not fail or has not run.
std::string InitializationFailure();

}  // namespace db
