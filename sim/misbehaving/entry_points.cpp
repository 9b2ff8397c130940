// The entry points at which a database can misbehave. Every other entry point is the
// stand-in's own: this library depends on libocisim, so a lookup in it that finds
// nothing here goes on to the stand-in, and so do these once they have misbehaved.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "misbehaviour.h"
#include "oci_entry_points.h"

using namespace ocisim::oci;
using ocimisbehave::Moment;

namespace {

// keyturn gives each database a process of its own, so the alias the process attached
// to last is the one every later call concerns.
std::string gAttached;

template <class Function>
Function StandIn(Function, const char* name) {
    void* found = ::dlsym(RTLD_NEXT, name);
    if (found == nullptr) {
        std::fprintf(stderr, "ocimisbehave: the stand-in has no %s\n", name);
        std::_Exit(70);
    }
    Function function = nullptr;
    std::memcpy(&function, &found, sizeof function);
    return function;
}

void MisbehaveAt(Moment moment) {
    if (const auto misbehaviour = ocimisbehave::MisbehaviourFor(gAttached, moment)) {
        ocimisbehave::Misbehave(*misbehaviour);
    }
}

}  // namespace

extern "C" {

sword OCIServerAttach(OCIServer* srvhp, OCIError* errhp, const OraText* dblink, sb4 dblink_len,
                      ub4 mode) {
    static const auto standIn = StandIn(&OCIServerAttach, "OCIServerAttach");
    gAttached = ocisim::text_of(dblink, dblink_len > 0 ? static_cast<ub4>(dblink_len) : 0);
    MisbehaveAt(Moment::Attach);
    return standIn(srvhp, errhp, dblink, dblink_len, mode);
}

sword OCIStmtExecute(OCISvcCtx* svchp, OCIStmt* stmtp, OCIError* errhp, ub4 iters, ub4 rowoff,
                     const OCISnapshot* snap_in, OCISnapshot* snap_out, ub4 mode) {
    static const auto standIn = StandIn(&OCIStmtExecute, "OCIStmtExecute");
    ub2 type = 0;
    if (OCIAttrGet(stmtp, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, errhp) ==
            OCI_SUCCESS &&
        type == OCI_STMT_ALTER) {
        MisbehaveAt(Moment::Change);
    }
    return standIn(svchp, stmtp, errhp, iters, rowoff, snap_in, snap_out, mode);
}

sword OCIPasswordChange(OCISvcCtx* svchp, OCIError* errhp, const OraText* user_name, ub4 usernm_len,
                        const OraText* opasswd, ub4 opasswd_len, const OraText* npasswd,
                        ub4 npasswd_len, ub4 mode) {
    static const auto standIn = StandIn(&OCIPasswordChange, "OCIPasswordChange");
    MisbehaveAt(Moment::Change);
    return standIn(svchp, errhp, user_name, usernm_len, opasswd, opasswd_len, npasswd, npasswd_len,
                   mode);
}

}  // extern "C"
