// The program's OCI declarations and the stand-in's are written apart, each
// from OCI's documentation: where they differ, one of them is wrong, and
// the program would call a real client wrongly while passing every test.

#include <gtest/gtest.h>

#include <type_traits>

#include "db/oci_api.h"
#include "oci_entry_points.h"

namespace {

namespace program = ::oci;
namespace standin = ::ocisim::oci;

struct Constant {
    const char* name;
    long long program;
    long long standin;
    bool same_type;
};

#define BOTH(name)                                                                     \
    Constant {                                                                         \
#name, program::name, standin::name, std::is_same_v < decltype(program::name), \
            decltype(standin::name)>                                                   \
    }

// Every constant the program declares.
TEST(OciDeclarations, AgreeOnEveryConstantTheProgramUses) {
    const Constant constants[] = {
        BOTH(OCI_SUCCESS),
        BOTH(OCI_SUCCESS_WITH_INFO),
        BOTH(OCI_NEED_DATA),
        BOTH(OCI_NO_DATA),
        BOTH(OCI_ERROR),
        BOTH(OCI_INVALID_HANDLE),
        BOTH(OCI_STILL_EXECUTING),
        BOTH(OCI_DEFAULT),
        BOTH(OCI_THREADED),
        BOTH(OCI_OBJECT),
        BOTH(OCI_AUTH),
        BOTH(OCI_DESCRIBE_ONLY),
        BOTH(OCI_COMMIT_ON_SUCCESS),
        BOTH(OCI_HTYPE_ENV),
        BOTH(OCI_HTYPE_ERROR),
        BOTH(OCI_HTYPE_SVCCTX),
        BOTH(OCI_HTYPE_STMT),
        BOTH(OCI_HTYPE_BIND),
        BOTH(OCI_HTYPE_DEFINE),
        BOTH(OCI_HTYPE_DESCRIBE),
        BOTH(OCI_HTYPE_SERVER),
        BOTH(OCI_HTYPE_SESSION),
        BOTH(OCI_ATTR_SERVER),
        BOTH(OCI_ATTR_SESSION),
        BOTH(OCI_ATTR_ROW_COUNT),
        BOTH(OCI_ATTR_USERNAME),
        BOTH(OCI_ATTR_PASSWORD),
        BOTH(OCI_ATTR_STMT_TYPE),
        BOTH(OCI_CRED_RDBMS),
        BOTH(OCI_CRED_EXT),
        BOTH(OCI_NTV_SYNTAX),
        BOTH(OCI_STMT_SELECT),
        BOTH(OCI_FETCH_NEXT),
        BOTH(SQLT_CHR),
        BOTH(SQLT_NUM),
        BOTH(SQLT_INT),
        BOTH(SQLT_FLT),
        BOTH(SQLT_STR),
        BOTH(kAl32Utf8),
    };
    for (const Constant& constant : constants) {
        EXPECT_EQ(constant.program, constant.standin) << constant.name;
        EXPECT_TRUE(constant.same_type) << constant.name;
    }
}

// What the calling convention sees of a signature: each pointer is just a
// pointer, each number keeps its width and signedness, in order.
template <class T>
using Passed = std::conditional_t<std::is_pointer_v<T>, void*, T>;

template <class Function>
struct Shape;
template <class Result, class... Arguments>
struct Shape<Result (*)(Arguments...)> {
    using type = Result (*)(Passed<Arguments>...);
};

template <class Program, class Standin>
constexpr bool kSameShape =
    std::is_same_v<typename Shape<Program>::type, typename Shape<Standin>::type>;

#define SAME_SIGNATURE(name) \
    static_assert(kSameShape<program::name##Fn, decltype(&::name)>, #name " differs")

SAME_SIGNATURE(OCIInitialize);
SAME_SIGNATURE(OCIEnvNlsCreate);
SAME_SIGNATURE(OCIEnvInit);
SAME_SIGNATURE(OCIEnvCreate);
SAME_SIGNATURE(OCIHandleAlloc);
SAME_SIGNATURE(OCIHandleFree);
SAME_SIGNATURE(OCIErrorGet);
SAME_SIGNATURE(OCIServerAttach);
SAME_SIGNATURE(OCIServerDetach);
SAME_SIGNATURE(OCIAttrSet);
SAME_SIGNATURE(OCIAttrGet);
SAME_SIGNATURE(OCISessionBegin);
SAME_SIGNATURE(OCISessionEnd);
SAME_SIGNATURE(OCIPasswordChange);
SAME_SIGNATURE(OCIStmtPrepare);
SAME_SIGNATURE(OCIStmtPrepare2);
SAME_SIGNATURE(OCIStmtRelease);
SAME_SIGNATURE(OCIStmtExecute);
SAME_SIGNATURE(OCIDefineByPos);
SAME_SIGNATURE(OCIBindByName);
SAME_SIGNATURE(OCIStmtFetch);
SAME_SIGNATURE(OCIStmtFetch2);

}  // namespace
