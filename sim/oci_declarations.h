#pragma once

// The Oracle Call Interface as this stand-in offers it: the types, return
// codes, modes and attribute numbers of OCI's documentation, written down
// here on their own rather than taken from the program, so that a wrong
// number on either side shows in a test instead of agreeing with itself.

#include <cstddef>
#include <cstdint>

namespace ocisim::oci {

// OCI's portable integer types, and its text type.
using ub1 = std::uint8_t;
using sb1 = std::int8_t;
using ub2 = std::uint16_t;
using sb2 = std::int16_t;
using ub4 = std::uint32_t;
using sb4 = std::int32_t;
using sword = int;
using OraText = unsigned char;

// Handles are opaque to a client: it only ever holds pointers to them.
struct OCIEnv;
struct OCIError;
struct OCIServer;
struct OCISvcCtx;
struct OCISession;
struct OCIStmt;
struct OCIDefine;
struct OCIBind;
struct OCISnapshot;

using MallocFn = void* (*)(void* ctxp, std::size_t size);
using ReallocFn = void* (*)(void* ctxp, void* memptr, std::size_t newsize);
using FreeFn = void (*)(void* ctxp, void* memptr);

// What a call returns.
inline constexpr sword OCI_SUCCESS = 0;
inline constexpr sword OCI_SUCCESS_WITH_INFO = 1;
inline constexpr sword OCI_NEED_DATA = 99;
inline constexpr sword OCI_NO_DATA = 100;
inline constexpr sword OCI_ERROR = -1;
inline constexpr sword OCI_INVALID_HANDLE = -2;
inline constexpr sword OCI_STILL_EXECUTING = -3123;

// Mode bits. OCI_AUTH is OCIPasswordChange's "and sign the session in".
inline constexpr ub4 OCI_DEFAULT = 0x00;
inline constexpr ub4 OCI_THREADED = 0x01;
inline constexpr ub4 OCI_OBJECT = 0x02;
inline constexpr ub4 OCI_AUTH = 0x08;
inline constexpr ub4 OCI_DESCRIBE_ONLY = 0x10;
inline constexpr ub4 OCI_COMMIT_ON_SUCCESS = 0x20;

// Handle types, as OCIHandleAlloc, OCIHandleFree and OCIAttrSet name them.
inline constexpr ub4 OCI_HTYPE_ENV = 1;
inline constexpr ub4 OCI_HTYPE_ERROR = 2;
inline constexpr ub4 OCI_HTYPE_SVCCTX = 3;
inline constexpr ub4 OCI_HTYPE_STMT = 4;
inline constexpr ub4 OCI_HTYPE_BIND = 5;
inline constexpr ub4 OCI_HTYPE_DEFINE = 6;
inline constexpr ub4 OCI_HTYPE_DESCRIBE = 7;
inline constexpr ub4 OCI_HTYPE_SERVER = 8;
inline constexpr ub4 OCI_HTYPE_SESSION = 9;

// Attributes.
inline constexpr ub4 OCI_ATTR_SERVER = 6;
inline constexpr ub4 OCI_ATTR_SESSION = 7;
inline constexpr ub4 OCI_ATTR_ROW_COUNT = 9;
inline constexpr ub4 OCI_ATTR_USERNAME = 22;
inline constexpr ub4 OCI_ATTR_PASSWORD = 23;
inline constexpr ub4 OCI_ATTR_STMT_TYPE = 24;

// How OCISessionBegin proves who signs in.
inline constexpr ub4 OCI_CRED_RDBMS = 1;
inline constexpr ub4 OCI_CRED_EXT = 2;

// The statement language of OCIStmtPrepare: the server's own.
inline constexpr ub4 OCI_NTV_SYNTAX = 1;

// Statement types, as OCI_ATTR_STMT_TYPE gives them.
inline constexpr ub2 OCI_STMT_SELECT = 1;
inline constexpr ub2 OCI_STMT_UPDATE = 2;
inline constexpr ub2 OCI_STMT_DELETE = 3;
inline constexpr ub2 OCI_STMT_INSERT = 4;
inline constexpr ub2 OCI_STMT_CREATE = 5;
inline constexpr ub2 OCI_STMT_DROP = 6;
inline constexpr ub2 OCI_STMT_ALTER = 7;
inline constexpr ub2 OCI_STMT_BEGIN = 8;
inline constexpr ub2 OCI_STMT_DECLARE = 9;

// Fetch orientation.
inline constexpr ub2 OCI_FETCH_NEXT = 0x02;

// External data types a define can ask for.
inline constexpr ub2 SQLT_CHR = 1;
inline constexpr ub2 SQLT_NUM = 2;
inline constexpr ub2 SQLT_INT = 3;
inline constexpr ub2 SQLT_FLT = 4;
inline constexpr ub2 SQLT_STR = 5;

// Character set ids OCIEnvNlsCreate takes; 0 leaves the choice to NLS_LANG.
inline constexpr ub2 kUs7Ascii = 1;
inline constexpr ub2 kUtf8 = 871;
inline constexpr ub2 kAl32Utf8 = 873;

}  // namespace ocisim::oci
