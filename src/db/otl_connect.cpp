#include "db/otl_connect.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "db/oci_loader.h"
#include "db/oracle_number.h"

namespace db {

using namespace oci;

namespace {

// Raised by the connection itself, with the number and text Oracle gives for
// the same condition, where the client is never asked.
const DatabaseError kNotConnected{3114, "ORA-03114: not connected to ORACLE"};
const DatabaseError kNotLoggedOn{1012, "ORA-01012: not logged on"};
const DatabaseError kNullColumn{1405, "ORA-01405: fetched column value is NULL"};
const DatabaseError kInvalidNumber{1722, "ORA-01722: invalid number"};
const DatabaseError kTruncated{1406, "ORA-01406: fetched column value was truncated"};
const DatabaseError kIntegerOverflow{1455,
                                     "ORA-01455: converting column overflows integer datatype"};

const OraText* Text(const std::string& text) {
    return reinterpret_cast<const OraText*>(text.c_str());
}

ub4 Length(const std::string& text) {
    return static_cast<ub4>(text.size());
}

// Our texts are UTF-8. A client told nothing takes its character set from
// NLS_LANG, US7ASCII where that is unset, and would turn every other letter
// of a password into '?' on the way: so the set is declared wherever the
// client lets us.
sword CreateEnvironment(const OciEntryPoints& oci, OCIEnv*& env) {
    if (oci.EnvNlsCreate != nullptr) {
        return oci.EnvNlsCreate(&env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                                kAl32Utf8, kAl32Utf8);
    }
    if (oci.EnvInit != nullptr) {
        return oci.EnvInit(&env, OCI_DEFAULT, 0, nullptr);
    }
    return oci.EnvCreate(&env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
}

}  // namespace

// A query's column, fetched as text.
struct otl_connect::TextColumn {
    // Room for any number Oracle writes out (at most 40 digits, sign,
    // separator and exponent), and for the short texts of the dictionary's
    // status columns, and the terminating NUL.
    char value[64] = {};
    sb2 indicator = 0;
    ub2 length = 0;
    ub2 code = 0;
};

// A statement handle and the error handle that reports on it, freed however
// the operation ends. Each step raises its failure as the operation's error.
class otl_connect::Statement {
public:
    Statement(otl_connect& connection, const OciEntryPoints& calls)
        : connection_(connection), calls_(calls) {
        try {
            Allocate();
        } catch (...) {
            Free();
            throw;
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Free(); }

    void Prepare(const std::string& text) {
        if (calls_.StmtPrepare != nullptr) {
            connection_.Check(calls_.StmtPrepare(stmt_, error_, Text(text), Length(text),
                                                 OCI_NTV_SYNTAX, OCI_DEFAULT),
                              error_);
            return;
        }
        released_ = true;
        connection_.Check(
            calls_.StmtPrepare2(connection_.service_, &stmt_, error_, Text(text), Length(text),
                                nullptr, 0, OCI_NTV_SYNTAX, OCI_DEFAULT),
            error_);
    }

    void Execute(ub4 iterations, ub4 mode) {
        connection_.Check(calls_.StmtExecute(connection_.service_, stmt_, error_, iterations, 0,
                                             nullptr, nullptr, mode),
                          error_);
    }

    // The client reads the value from the caller's string when the statement runs.
    void BindText(const std::string& placeholder, const std::string& value) {
        OCIBind* bind = nullptr;
        connection_.Check(
            calls_.BindByName(stmt_, &bind, error_, Text(placeholder),
                              static_cast<sb4>(placeholder.size()), const_cast<char*>(value.data()),
                              static_cast<sb4>(value.size()), SQLT_CHR, nullptr, nullptr, nullptr,
                              0, nullptr, OCI_DEFAULT),
            error_);
    }

    void DefineColumn(ub4 position, TextColumn& column) {
        OCIDefine* define = nullptr;
        connection_.Check(calls_.DefineByPos(stmt_, &define, error_, position, column.value,
                                             sizeof column.value, SQLT_STR, &column.indicator,
                                             &column.length, &column.code, OCI_DEFAULT),
                          error_);
    }

    // Fetches one row; false when there is none. A value cut to fit is no
    // failure here: the column's indicator tells.
    bool FetchRow() {
        const sword status =
            calls_.StmtFetch != nullptr
                ? calls_.StmtFetch(stmt_, error_, 1, OCI_FETCH_NEXT, OCI_DEFAULT)
                : calls_.StmtFetch2(stmt_, error_, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT);
        return connection_.Check(status, error_, {OCI_SUCCESS_WITH_INFO, OCI_NO_DATA}) !=
               OCI_NO_DATA;
    }

    // How many rows the statement touched changes nothing once it has done its
    // work, so the answer is not looked at.
    void ReadRowCount() {
        ub4 rows = 0;
        calls_.AttrGet(stmt_, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROW_COUNT, error_);
    }

private:
    void Allocate() {
        // OCIStmtPrepare2 hands out a statement handle of its own.
        if (calls_.StmtPrepare != nullptr) {
            connection_.Allocate(calls_, stmt_, OCI_HTYPE_STMT);
        }
        connection_.Allocate(calls_, error_, OCI_HTYPE_ERROR);
    }

    void Free() noexcept {
        if (stmt_ != nullptr) {
            if (released_) {
                calls_.StmtRelease(stmt_, error_, nullptr, 0, OCI_DEFAULT);
            } else {
                calls_.HandleFree(stmt_, OCI_HTYPE_STMT);
            }
            stmt_ = nullptr;
        }
        if (error_ != nullptr) {
            calls_.HandleFree(error_, OCI_HTYPE_ERROR);
            error_ = nullptr;
        }
    }

    otl_connect& connection_;
    const OciEntryPoints& calls_;
    OCIStmt* stmt_ = nullptr;
    OCIError* error_ = nullptr;
    bool released_ = false;  // prepared by OCIStmtPrepare2: give it back with OCIStmtRelease
};

otl_connect::~otl_connect() {
    try {
        if (sessionBegun_) {
            EndSession();
        }
    } catch (...) {
        // A connection going away has no one left to tell.
    }
    DetachServer();
}

sword otl_connect::Check(sword status, RecordOn record, std::initializer_list<sword> alsoFine) {
    if (status != OCI_SUCCESS &&
        std::find(alsoFine.begin(), alsoFine.end(), status) == alsoFine.end()) {
        Raise(Record(record));
    }
    return status;
}

void otl_connect::Raise(const DatabaseError& error) {
    raised_ = true;
    throw error;
}

DatabaseError otl_connect::Record(RecordOn record) const {
    const OracleClient& client = TheOracleClient();
    if (record.handle == nullptr || !client.Loaded()) {
        return {0, ""};
    }
    // Room for the longest message the client keeps (999 bytes) and its end.
    OraText text[1000] = {};
    OraText sqlstate[6] = {};
    sb4 code = 0;
    sword status = client.calls.ErrorGet(const_cast<void*>(record.handle), 1, sqlstate, &code, text,
                                         sizeof text, record.type);
    if (status != OCI_SUCCESS) {
        return {0, ""};
    }
    const char* message = reinterpret_cast<const char*>(text);
    return {code, std::string(message, strnlen(message, sizeof text - 1))};
}

const OciEntryPoints& otl_connect::Calls() {
    const OracleClient& client = TheOracleClient();
    if (!client.Loaded()) {
        Raise(DatabaseError(0, ClientUnavailableText(client.failure)));
    }
    if (std::string failure = InitializationFailure(); !failure.empty()) {
        Raise(DatabaseError(0, std::move(failure)));
    }
    return client.calls;
}

const OciEntryPoints& otl_connect::StartOnServer() {
    raised_ = false;
    const OciEntryPoints& calls = Calls();
    // The session handle comes last in AttachServer: without it the
    // connection never finished attaching.
    if (session_ == nullptr) {
        Raise(kNotConnected);
    }
    return calls;
}

template <class Handle>
void otl_connect::Allocate(const OciEntryPoints& oci, Handle*& handle, ub4 type) {
    Check(oci.HandleAlloc(env_, reinterpret_cast<void**>(&handle), type, 0, nullptr), env_);
}

int otl_connect::ColumnAsInteger(TextColumn& column) {
    if (column.indicator == -1) {
        Raise(kNullColumn);
    }
    column.value[sizeof column.value - 1] = '\0';
    const NumberText number =
        ReadNumberText(std::string_view(column.value, strnlen(column.value, sizeof column.value)));
    // A value cut short by the buffer is longer than any int could be written.
    if (number.reading == NumberReading::Overflow ||
        (number.reading == NumberReading::Integer && column.indicator != 0)) {
        Raise(kIntegerOverflow);
    }
    if (number.reading == NumberReading::NotANumber) {
        Raise(kInvalidNumber);
    }
    return number.value;
}

std::optional<std::string> otl_connect::ColumnAsText(TextColumn& column) {
    if (column.indicator == -1) {
        return std::nullopt;
    }
    if (column.indicator != 0) {
        Raise(kTruncated);
    }
    return std::string(column.value, strnlen(column.value, sizeof column.value));
}

bool otl_connect::HoldsHandles() const {
    return env_ != nullptr || error_ != nullptr || server_ != nullptr || service_ != nullptr ||
           session_ != nullptr;
}

void otl_connect::AttachServer(const std::string& alias) {
    raised_ = false;
    if (HoldsHandles()) {
        DetachServer();  // a connection attaches to one server at a time
    }
    const OciEntryPoints& oci = Calls();
    // The record of a failed environment is on the environment it gave, if any.
    const sword created = CreateEnvironment(oci, env_);
    Check(created, env_);
    Allocate(oci, error_, OCI_HTYPE_ERROR);
    Allocate(oci, server_, OCI_HTYPE_SERVER);
    Allocate(oci, service_, OCI_HTYPE_SVCCTX);
    Check(
        oci.ServerAttach(server_, error_, Text(alias), static_cast<sb4>(alias.size()), OCI_DEFAULT),
        error_);
    attached_ = true;
    Check(oci.AttrSet(service_, OCI_HTYPE_SVCCTX, server_, 0, OCI_ATTR_SERVER, error_), error_);
    Allocate(oci, session_, OCI_HTYPE_SESSION);
}

void otl_connect::BeginSession(const std::string& user, const std::string& password) {
    const OciEntryPoints& oci = StartOnServer();
    // The client copies both values into the session handle.
    Check(oci.AttrSet(session_, OCI_HTYPE_SESSION, const_cast<char*>(user.c_str()), Length(user),
                      OCI_ATTR_USERNAME, error_),
          error_);
    Check(oci.AttrSet(session_, OCI_HTYPE_SESSION, const_cast<char*>(password.c_str()),
                      Length(password), OCI_ATTR_PASSWORD, error_),
          error_);
    const ub4 credentials = user.empty() && password.empty() ? OCI_CRED_EXT : OCI_CRED_RDBMS;
    const sword status =
        Check(oci.SessionBegin(service_, error_, session_, credentials, OCI_DEFAULT), error_,
              {OCI_SUCCESS_WITH_INFO});
    sessionBegun_ = true;
    // Read the warning now: the next call on the error handle replaces it.
    std::optional<DatabaseError> warning;
    if (status == OCI_SUCCESS_WITH_INFO) {
        warning = Record(error_);
    }
    Check(oci.AttrSet(service_, OCI_HTYPE_SVCCTX, session_, 0, OCI_ATTR_SESSION, error_), error_);
    if (warning) {
        Raise(*warning);
    }
}

void otl_connect::ChangePassword(const std::string& user, const std::string& oldPassword,
                                 const std::string& newPassword) {
    const OciEntryPoints& oci = StartOnServer();
    // Whether the client takes the session now or inside the change makes no
    // difference, so its answer is not looked at.
    oci.AttrSet(service_, OCI_HTYPE_SVCCTX, session_, 0, OCI_ATTR_SESSION, error_);
    // OCI_AUTH: the client changes the password of a session that was never
    // begun only in this mode; it also signs that session in.
    Check(oci.PasswordChange(service_, error_, Text(user), Length(user), Text(oldPassword),
                             Length(oldPassword), Text(newPassword), Length(newPassword), OCI_AUTH),
          error_);
}

void otl_connect::ExecuteStatement(const std::string& text) {
    Statement statement(*this, StartOnServer());
    statement.Prepare(text);
    statement.Execute(1, OCI_DEFAULT);
    statement.ReadRowCount();
}

int otl_connect::QueryNumber(const std::string& text, int defaultValue) {
    Statement statement(*this, StartOnServer());
    statement.Prepare(text);
    // Both executes run with no iterations: a query given one fetches its first
    // row during the execute, and the fetch would then read the second.
    statement.Execute(0, OCI_DESCRIBE_ONLY);
    TextColumn column;
    statement.DefineColumn(1, column);
    statement.Execute(0, OCI_DEFAULT);
    if (!statement.FetchRow()) {
        return defaultValue;
    }
    return ColumnAsInteger(column);
}

std::optional<TextRow> otl_connect::QueryTextRow(const std::string& text,
                                                 const std::string& placeholder,
                                                 const std::string& value, std::size_t columns) {
    Statement statement(*this, StartOnServer());
    statement.Prepare(text);
    if (!placeholder.empty()) {
        statement.BindText(placeholder, value);
    }
    // As in QueryNumber: no iterations, so the fetch reads the first row.
    statement.Execute(0, OCI_DESCRIBE_ONLY);
    std::vector<TextColumn> buffers(columns);
    for (std::size_t i = 0; i < columns; ++i) {
        statement.DefineColumn(static_cast<ub4>(i + 1), buffers[i]);
    }
    statement.Execute(0, OCI_DEFAULT);
    if (!statement.FetchRow()) {
        return std::nullopt;
    }
    TextRow row;
    for (TextColumn& column : buffers) {
        row.push_back(ColumnAsText(column));
    }
    return row;
}

void otl_connect::EndSession() {
    // Not counted afresh: after an operation that raised its one error, ending the
    // session only ends it.
    const bool afterRaised = raised_;
    try {
        const OciEntryPoints& oci = Calls();
        if (!sessionBegun_) {
            Raise(kNotLoggedOn);
        }
        sessionBegun_ = false;
        Check(oci.SessionEnd(service_, error_, session_, OCI_DEFAULT), error_);
    } catch (const DatabaseError&) {
        if (!afterRaised) {
            throw;
        }
    }
}

void otl_connect::DetachServer() noexcept {
    // Handles exist only when a client was loaded. Freeing raises nothing, so
    // no status here is looked at.
    const OracleClient* client = HoldsHandles() ? &TheOracleClient() : nullptr;
    if (client != nullptr && client->Loaded()) {
        const OciEntryPoints& oci = client->calls;
        if (attached_) {
            oci.ServerDetach(server_, error_, OCI_DEFAULT);
        }
        const struct {
            void* handle;
            ub4 type;
        } handles[] = {
            {session_, OCI_HTYPE_SESSION}, {error_, OCI_HTYPE_ERROR}, {service_, OCI_HTYPE_SVCCTX},
            {server_, OCI_HTYPE_SERVER},   {env_, OCI_HTYPE_ENV},
        };
        for (const auto& held : handles) {
            if (held.handle != nullptr) {
                oci.HandleFree(held.handle, held.type);
            }
        }
    }
    env_ = nullptr;
    error_ = nullptr;
    server_ = nullptr;
    service_ = nullptr;
    session_ = nullptr;
    attached_ = false;
    sessionBegun_ = false;
}

}  // namespace db
