#pragma once

// The OCI entry points libocisim.so exports, with the signatures OCI's
// documentation gives them.

#include <string_view>

#include "oci_declarations.h"
#include "ocisim.h"

extern "C" {
OCISIM_EXPORT ocisim::oci::sword OCIInitialize(ocisim::oci::ub4 mode, void* ctxp,
                                               ocisim::oci::MallocFn malocfp,
                                               ocisim::oci::ReallocFn ralocfp,
                                               ocisim::oci::FreeFn mfreefp);
OCISIM_EXPORT ocisim::oci::sword OCIEnvInit(ocisim::oci::OCIEnv** envp, ocisim::oci::ub4 mode,
                                            std::size_t xtramem_sz, void** usrmempp);
OCISIM_EXPORT ocisim::oci::sword OCIEnvCreate(ocisim::oci::OCIEnv** envp, ocisim::oci::ub4 mode,
                                              void* ctxp, ocisim::oci::MallocFn malocfp,
                                              ocisim::oci::ReallocFn ralocfp,
                                              ocisim::oci::FreeFn mfreefp, std::size_t xtramem_sz,
                                              void** usrmempp);
OCISIM_EXPORT ocisim::oci::sword OCIEnvNlsCreate(
    ocisim::oci::OCIEnv** envp, ocisim::oci::ub4 mode, void* ctxp, ocisim::oci::MallocFn malocfp,
    ocisim::oci::ReallocFn ralocfp, ocisim::oci::FreeFn mfreefp, std::size_t xtramem_sz,
    void** usrmempp, ocisim::oci::ub2 charset, ocisim::oci::ub2 ncharset);
OCISIM_EXPORT ocisim::oci::sword OCIHandleAlloc(const void* parenth, void** hndlpp,
                                                ocisim::oci::ub4 type, std::size_t xtramem_sz,
                                                void** usrmempp);
OCISIM_EXPORT ocisim::oci::sword OCIHandleFree(void* hndlp, ocisim::oci::ub4 type);
OCISIM_EXPORT ocisim::oci::sword OCIErrorGet(void* hndlp, ocisim::oci::ub4 recordno,
                                             ocisim::oci::OraText* sqlstate,
                                             ocisim::oci::sb4* errcodep, ocisim::oci::OraText* bufp,
                                             ocisim::oci::ub4 bufsiz, ocisim::oci::ub4 type);
OCISIM_EXPORT ocisim::oci::sword OCIServerAttach(ocisim::oci::OCIServer* srvhp,
                                                 ocisim::oci::OCIError* errhp,
                                                 const ocisim::oci::OraText* dblink,
                                                 ocisim::oci::sb4 dblink_len,
                                                 ocisim::oci::ub4 mode);
OCISIM_EXPORT ocisim::oci::sword OCIServerDetach(ocisim::oci::OCIServer* srvhp,
                                                 ocisim::oci::OCIError* errhp,
                                                 ocisim::oci::ub4 mode);
OCISIM_EXPORT ocisim::oci::sword OCIAttrSet(void* trgthndlp, ocisim::oci::ub4 trghndltyp,
                                            void* attributep, ocisim::oci::ub4 size,
                                            ocisim::oci::ub4 attrtype,
                                            ocisim::oci::OCIError* errhp);
OCISIM_EXPORT ocisim::oci::sword OCIAttrGet(const void* trgthndlp, ocisim::oci::ub4 trghndltyp,
                                            void* attributep, ocisim::oci::ub4* sizep,
                                            ocisim::oci::ub4 attrtype,
                                            ocisim::oci::OCIError* errhp);
OCISIM_EXPORT ocisim::oci::sword OCISessionBegin(ocisim::oci::OCISvcCtx* svchp,
                                                 ocisim::oci::OCIError* errhp,
                                                 ocisim::oci::OCISession* usrhp,
                                                 ocisim::oci::ub4 credt, ocisim::oci::ub4 mode);
OCISIM_EXPORT ocisim::oci::sword OCISessionEnd(ocisim::oci::OCISvcCtx* svchp,
                                               ocisim::oci::OCIError* errhp,
                                               ocisim::oci::OCISession* usrhp,
                                               ocisim::oci::ub4 mode);
OCISIM_EXPORT ocisim::oci::sword OCIPasswordChange(
    ocisim::oci::OCISvcCtx* svchp, ocisim::oci::OCIError* errhp,
    const ocisim::oci::OraText* user_name, ocisim::oci::ub4 usernm_len,
    const ocisim::oci::OraText* opasswd, ocisim::oci::ub4 opasswd_len,
    const ocisim::oci::OraText* npasswd, ocisim::oci::ub4 npasswd_len, ocisim::oci::ub4 mode);
OCISIM_EXPORT ocisim::oci::sword OCIStmtPrepare(ocisim::oci::OCIStmt* stmtp,
                                                ocisim::oci::OCIError* errhp,
                                                const ocisim::oci::OraText* stmt,
                                                ocisim::oci::ub4 stmt_len,
                                                ocisim::oci::ub4 language, ocisim::oci::ub4 mode);
OCISIM_EXPORT ocisim::oci::sword OCIStmtPrepare2(
    ocisim::oci::OCISvcCtx* svchp, ocisim::oci::OCIStmt** stmtp, ocisim::oci::OCIError* errhp,
    const ocisim::oci::OraText* stmt, ocisim::oci::ub4 stmt_len, const ocisim::oci::OraText* key,
    ocisim::oci::ub4 keylen, ocisim::oci::ub4 language, ocisim::oci::ub4 mode);
OCISIM_EXPORT ocisim::oci::sword OCIStmtRelease(ocisim::oci::OCIStmt* stmtp,
                                                ocisim::oci::OCIError* errhp,
                                                const ocisim::oci::OraText* key,
                                                ocisim::oci::ub4 keylen, ocisim::oci::ub4 mode);
OCISIM_EXPORT ocisim::oci::sword OCIStmtExecute(
    ocisim::oci::OCISvcCtx* svchp, ocisim::oci::OCIStmt* stmtp, ocisim::oci::OCIError* errhp,
    ocisim::oci::ub4 iters, ocisim::oci::ub4 rowoff, const ocisim::oci::OCISnapshot* snap_in,
    ocisim::oci::OCISnapshot* snap_out, ocisim::oci::ub4 mode);
OCISIM_EXPORT ocisim::oci::sword OCIDefineByPos(
    ocisim::oci::OCIStmt* stmtp, ocisim::oci::OCIDefine** defnp, ocisim::oci::OCIError* errhp,
    ocisim::oci::ub4 position, void* valuep, ocisim::oci::sb4 value_sz, ocisim::oci::ub2 dty,
    void* indp, ocisim::oci::ub2* rlenp, ocisim::oci::ub2* rcodep, ocisim::oci::ub4 mode);
OCISIM_EXPORT ocisim::oci::sword OCIBindByName(
    ocisim::oci::OCIStmt* stmtp, ocisim::oci::OCIBind** bindpp, ocisim::oci::OCIError* errhp,
    const ocisim::oci::OraText* placeholder, ocisim::oci::sb4 placeh_len, void* valuep,
    ocisim::oci::sb4 value_sz, ocisim::oci::ub2 dty, void* indp, ocisim::oci::ub2* alenp,
    ocisim::oci::ub2* rcodep, ocisim::oci::ub4 maxarr_len, ocisim::oci::ub4* curelep,
    ocisim::oci::ub4 mode);
OCISIM_EXPORT ocisim::oci::sword OCIStmtFetch(ocisim::oci::OCIStmt* stmtp,
                                              ocisim::oci::OCIError* errhp, ocisim::oci::ub4 nrows,
                                              ocisim::oci::ub2 orientation, ocisim::oci::ub4 mode);
OCISIM_EXPORT ocisim::oci::sword OCIStmtFetch2(ocisim::oci::OCIStmt* stmtp,
                                               ocisim::oci::OCIError* errhp, ocisim::oci::ub4 nrows,
                                               ocisim::oci::ub2 orientation,
                                               ocisim::oci::sb4 fetchOffset, ocisim::oci::ub4 mode);
}

namespace ocisim {

// The bytes a caller handed an entry point, read in place: a copy of a
// password would be one more buffer to wipe.
inline std::string_view text_of(const oci::OraText* text, oci::ub4 length) {
    return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text), length)
                           : std::string_view{};
}

}  // namespace ocisim
