// A stand-in for a client library that answers nothing: enough symbols for
// the loader to find, each failing. Built in variants that leave out chosen
// entry points.

#define STUB_EXPORT extern "C" __attribute__((visibility("default"))) int

#define STUB(name)       \
    STUB_EXPORT name() { \
        return -1;       \
    }

#ifndef STUB_SUCCESSORS_ONLY
STUB(OCIInitialize)
STUB(OCIEnvInit)
STUB(OCIStmtPrepare)
STUB(OCIStmtFetch)
#endif
STUB(OCIEnvCreate)
STUB(OCIEnvNlsCreate)
STUB(OCIStmtPrepare2)
STUB(OCIStmtRelease)
STUB(OCIStmtFetch2)
STUB(OCIHandleAlloc)
STUB(OCIHandleFree)
STUB(OCIErrorGet)
#ifndef STUB_WITHOUT_SERVER_ATTACH
STUB(OCIServerAttach)
#endif
STUB(OCIServerDetach)
STUB(OCIAttrSet)
STUB(OCIAttrGet)
STUB(OCISessionBegin)
STUB(OCISessionEnd)
STUB(OCIPasswordChange)
STUB(OCIStmtExecute)
STUB(OCIDefineByPos)
STUB(OCIBindByName)
#ifdef STUB_WITH_UNRESOLVABLE_SYMBOL
// A real client names symbols of libraries a machine may hold only in part;
// nothing defines this one, and only a call would need it.
extern "C" int keyturn_defined_nowhere();
STUB_EXPORT OCIPing() {
    return keyturn_defined_nowhere();
}
#endif
