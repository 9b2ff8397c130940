// A client library of another generation, handing everything it offers on
// to the stand-in database. Built as two variants:
// SHIM_CURRENT, as a current release might ship: without the deprecated
// OCIInitialize, OCIEnvInit, OCIStmtPrepare and OCIStmtFetch;
// SHIM_BEFORE_NLS, as releases before 9.2 shipped: without OCIEnvNlsCreate
// and the successors that came after it.

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "db/oci_api.h"

using namespace oci;

namespace {

template <typename Fn>
Fn Target(const char* name) {
    static void* library = dlopen(OCISIM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    void* address = library != nullptr ? dlsym(library, name) : nullptr;
    if (address == nullptr) {
        std::abort();
    }
    Fn function = nullptr;
    std::memcpy(&function, &address, sizeof function);
    return function;
}

}  // namespace

#define SHIM extern "C" __attribute__((visibility("default")))
#define FORWARD(name, ...)                                 \
    static const auto forwardTo = Target<name##Fn>(#name); \
    return forwardTo(__VA_ARGS__)

SHIM sword OCIEnvCreate(OCIEnv** envp, ub4 mode, void* ctxp, MallocFn m, ReallocFn r, FreeFn f,
                        std::size_t xtra, void** usr) {
    FORWARD(OCIEnvCreate, envp, mode, ctxp, m, r, f, xtra, usr);
}
#ifdef SHIM_CURRENT
SHIM sword OCIEnvNlsCreate(OCIEnv** envp, ub4 mode, void* ctxp, MallocFn m, ReallocFn r, FreeFn f,
                           std::size_t xtra, void** usr, ub2 charset, ub2 ncharset) {
    FORWARD(OCIEnvNlsCreate, envp, mode, ctxp, m, r, f, xtra, usr, charset, ncharset);
}
SHIM sword OCIStmtPrepare2(OCISvcCtx* svc, OCIStmt** stmt, OCIError* err, const OraText* text,
                           ub4 length, const OraText* key, ub4 keyLength, ub4 language, ub4 mode) {
    FORWARD(OCIStmtPrepare2, svc, stmt, err, text, length, key, keyLength, language, mode);
}
SHIM sword OCIStmtRelease(OCIStmt* stmt, OCIError* err, const OraText* key, ub4 keyLength,
                          ub4 mode) {
    FORWARD(OCIStmtRelease, stmt, err, key, keyLength, mode);
}
SHIM sword OCIStmtFetch2(OCIStmt* stmt, OCIError* err, ub4 rows, ub2 orientation, sb4 offset,
                         ub4 mode) {
    FORWARD(OCIStmtFetch2, stmt, err, rows, orientation, offset, mode);
}
#endif
#ifdef SHIM_BEFORE_NLS
SHIM sword OCIInitialize(ub4 mode, void* ctxp, MallocFn m, ReallocFn r, FreeFn f) {
    FORWARD(OCIInitialize, mode, ctxp, m, r, f);
}
SHIM sword OCIEnvInit(OCIEnv** envp, ub4 mode, std::size_t xtra, void** usr) {
    FORWARD(OCIEnvInit, envp, mode, xtra, usr);
}
SHIM sword OCIStmtPrepare(OCIStmt* stmt, OCIError* err, const OraText* text, ub4 length,
                          ub4 language, ub4 mode) {
    FORWARD(OCIStmtPrepare, stmt, err, text, length, language, mode);
}
SHIM sword OCIStmtFetch(OCIStmt* stmt, OCIError* err, ub4 rows, ub2 orientation, ub4 mode) {
    FORWARD(OCIStmtFetch, stmt, err, rows, orientation, mode);
}
#endif
SHIM sword OCIHandleAlloc(const void* parent, void** handle, ub4 type, std::size_t xtra,
                          void** usr) {
    FORWARD(OCIHandleAlloc, parent, handle, type, xtra, usr);
}
SHIM sword OCIHandleFree(void* handle, ub4 type) {
    FORWARD(OCIHandleFree, handle, type);
}
SHIM sword OCIErrorGet(void* handle, ub4 record, OraText* state, sb4* code, OraText* buf, ub4 size,
                       ub4 type) {
    FORWARD(OCIErrorGet, handle, record, state, code, buf, size, type);
}
SHIM sword OCIServerAttach(OCIServer* server, OCIError* err, const OraText* link, sb4 length,
                           ub4 mode) {
    FORWARD(OCIServerAttach, server, err, link, length, mode);
}
SHIM sword OCIServerDetach(OCIServer* server, OCIError* err, ub4 mode) {
    FORWARD(OCIServerDetach, server, err, mode);
}
SHIM sword OCIAttrSet(void* target, ub4 type, void* value, ub4 size, ub4 attr, OCIError* err) {
    FORWARD(OCIAttrSet, target, type, value, size, attr, err);
}
SHIM sword OCIAttrGet(const void* target, ub4 type, void* value, ub4* size, ub4 attr,
                      OCIError* err) {
    FORWARD(OCIAttrGet, target, type, value, size, attr, err);
}
SHIM sword OCISessionBegin(OCISvcCtx* svc, OCIError* err, OCISession* session, ub4 cred, ub4 mode) {
    FORWARD(OCISessionBegin, svc, err, session, cred, mode);
}
SHIM sword OCISessionEnd(OCISvcCtx* svc, OCIError* err, OCISession* session, ub4 mode) {
    FORWARD(OCISessionEnd, svc, err, session, mode);
}
SHIM sword OCIPasswordChange(OCISvcCtx* svc, OCIError* err, const OraText* user, ub4 userLength,
                             const OraText* oldPassword, ub4 oldLength, const OraText* newPassword,
                             ub4 newLength, ub4 mode) {
    FORWARD(OCIPasswordChange, svc, err, user, userLength, oldPassword, oldLength, newPassword,
            newLength, mode);
}
SHIM sword OCIStmtExecute(OCISvcCtx* svc, OCIStmt* stmt, OCIError* err, ub4 iters, ub4 rowoff,
                          const OCISnapshot* in, OCISnapshot* out, ub4 mode) {
    FORWARD(OCIStmtExecute, svc, stmt, err, iters, rowoff, in, out, mode);
}
SHIM sword OCIDefineByPos(OCIStmt* stmt, OCIDefine** define, OCIError* err, ub4 position,
                          void* value, sb4 size, ub2 type, void* indicator, ub2* length, ub2* code,
                          ub4 mode) {
    FORWARD(OCIDefineByPos, stmt, define, err, position, value, size, type, indicator, length, code,
            mode);
}
SHIM sword OCIBindByName(OCIStmt* stmt, OCIBind** bind, OCIError* err, const OraText* placeholder,
                         sb4 placeholderLength, void* value, sb4 size, ub2 type, void* indicator,
                         ub2* length, ub2* code, ub4 maxArray, ub4* current, ub4 mode) {
    FORWARD(OCIBindByName, stmt, bind, err, placeholder, placeholderLength, value, size, type,
            indicator, length, code, maxArray, current, mode);
}
// The stand-in's own test functions, so the tests can count its handles
// through this library too.
using ocisim_live_handlesFn = int (*)();
using ocisim_make_verifierFn = int (*)(const char*, const unsigned char*, char*, unsigned);
SHIM int ocisim_live_handles() {
    FORWARD(ocisim_live_handles);
}
SHIM int ocisim_make_verifier(const char* password, const unsigned char* salt, char* out,
                              unsigned size) {
    FORWARD(ocisim_make_verifier, password, salt, out, size);
}
