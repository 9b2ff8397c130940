#pragma once

// The handles the stand-in hands out, and the registry that tells a live
// handle from a stale or foreign pointer before anything is dereferenced.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "client_charset.h"
#include "error_texts.h"
#include "oci_declarations.h"
#include "secret.h"

namespace ocisim {

struct Handle {
    explicit Handle(oci::ub4 handle_type) : type(handle_type) {}
    virtual ~Handle() = default;

    const oci::ub4 type;
    // Of the environment the handle belongs to: how texts it is given arrive.
    ClientCharset charset = ClientCharset::seven_bit;
    std::optional<OraError> error;  // what OCIErrorGet reports, record 1
    std::vector<unsigned char> user_memory;
};

struct Environment : Handle {
    static constexpr oci::ub4 kType = oci::OCI_HTYPE_ENV;
    Environment() : Handle(kType) {}
};

struct ErrorHandle : Handle {
    static constexpr oci::ub4 kType = oci::OCI_HTYPE_ERROR;
    ErrorHandle() : Handle(kType) {}
};

struct Server : Handle {
    static constexpr oci::ub4 kType = oci::OCI_HTYPE_SERVER;
    Server() : Handle(kType) {}

    std::string database;          // the name the alias resolved to
    std::uint64_t attachment = 0;  // 0 while detached; unique per attach otherwise
};

struct Session : Handle {
    static constexpr oci::ub4 kType = oci::OCI_HTYPE_SESSION;
    Session() : Handle(kType) {}

    std::string username;  // as given in OCI_ATTR_USERNAME
    Secret password;       // OCI_ATTR_PASSWORD, wiped once a sign-in has used it
    bool begun = false;
    std::string account;  // the signed-in account, as stored
    std::string database;
    std::uint64_t attachment = 0;  // the server attachment it was begun on
};

struct ServiceContext : Handle {
    static constexpr oci::ub4 kType = oci::OCI_HTYPE_SVCCTX;
    ServiceContext() : Handle(kType) {}

    // As set through OCIAttrSet; looked up in the registry when used.
    const void* server = nullptr;
    const void* session = nullptr;
};

struct Define {
    oci::ub4 position = 0;
    void* value = nullptr;
    oci::sb4 value_size = 0;
    oci::ub2 type = 0;
    oci::sb2* indicator = nullptr;
    oci::ub2* length = nullptr;
    oci::ub2* return_code = nullptr;
};

// A placeholder's value as OCIBindByName gave it: read from the caller's
// buffer when the statement runs, as the client does.
struct Bind {
    std::string placeholder;  // upper-cased, without its colon
    const void* value = nullptr;
    oci::sb4 value_size = 0;
    oci::ub2 type = 0;
    const oci::sb2* indicator = nullptr;
};

struct Row {
    std::optional<double> value;  // none: NULL
    // A row of texts, one per column, in place of `value`; none: NULL.
    std::vector<std::optional<std::string>> texts;
    std::optional<OraError> error;  // raised when this row is fetched
};

struct Statement : Handle {
    static constexpr oci::ub4 kType = oci::OCI_HTYPE_STMT;
    Statement() : Handle(kType) {}

    Secret text;  // may carry a password in an "identified by" clause
    bool prepared = false;
    bool from_prepare2 = false;
    oci::ub2 statement_type = 0;
    bool cursor_open = false;
    std::vector<Row> rows;
    std::size_t next_row = 0;
    oci::ub4 row_count = 0;
    std::vector<std::unique_ptr<Define>> defines;
    std::vector<std::unique_ptr<Bind>> binds;
};

class Registry {
public:
    template <class T>
    T* add() {
        auto handle = std::make_unique<T>();
        T* raw = handle.get();
        handles_.emplace(raw, std::move(handle));
        return raw;
    }

    // The handle behind `pointer` if it is live and of type T, else null.
    template <class T>
    T* find(const void* pointer) const {
        Handle* handle = find_any(pointer);
        return handle != nullptr && handle->type == T::kType ? static_cast<T*>(handle) : nullptr;
    }

    Handle* find_any(const void* pointer) const;
    bool remove(const void* pointer);
    int live() const { return static_cast<int>(handles_.size()); }

private:
    std::unordered_map<const void*, std::unique_ptr<Handle>> handles_;
};

const char* handle_type_name(oci::ub4 type);

}  // namespace ocisim
