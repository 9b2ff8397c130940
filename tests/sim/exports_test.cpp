// The library's face, as a loader sees it through dlopen/dlsym.

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

TEST(Exports, EveryEntryPointByItsCName) {
    void* library = ::dlopen(OCISIM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    for (const char* name :
         {"OCIInitialize",     "OCIEnvInit",          "OCIEnvCreate",        "OCIHandleAlloc",
          "OCIHandleFree",     "OCIErrorGet",         "OCIServerAttach",     "OCIServerDetach",
          "OCIAttrSet",        "OCIAttrGet",          "OCISessionBegin",     "OCISessionEnd",
          "OCIPasswordChange", "OCIStmtPrepare",      "OCIStmtPrepare2",     "OCIStmtRelease",
          "OCIStmtExecute",    "OCIDefineByPos",      "OCIStmtFetch",        "OCIStmtFetch2",
          "OCIBindByName",     "ocisim_live_handles", "ocisim_make_verifier"}) {
        EXPECT_NE(::dlsym(library, name), nullptr) << name;
    }
    // The inner workings stay inside.
    EXPECT_EQ(::dlsym(library, "_ZN6ocisim9simulatorEv"), nullptr);
    ::dlclose(library);
}

}  // namespace
