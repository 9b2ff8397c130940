#pragma once

#include <initializer_list>
#include <string>

#include "db/database_error.h"
#include "db/database_session.h"
#include "db/oci_api.h"

namespace db {

struct OracleClient;
struct OciEntryPoints;

// The connection to one Oracle server over the runtime-loaded client
// library: environment, error, server, service-context and session handles.
// Passwords reach the client straight from the caller's strings and are never
// copied or kept here, so the caller's wipe of those strings leaves none of ours.
class otl_connect : public DatabaseSession {
public:
    otl_connect() = default;
    otl_connect(const otl_connect&) = delete;
    otl_connect& operator=(const otl_connect&) = delete;
    // Ends a begun session and detaches; raises nothing.
    ~otl_connect() override;

    void AttachServer(const std::string& alias) override;
    void BeginSession(const std::string& user, const std::string& password) override;
    void ChangePassword(const std::string& user, const std::string& oldPassword,
                        const std::string& newPassword) override;
    void ExecuteStatement(const std::string& text) override;
    int QueryNumber(const std::string& text, int defaultValue) override;
    std::optional<TextRow> QueryTextRow(const std::string& text, const std::string& placeholder,
                                        const std::string& value, std::size_t columns) override;
    void EndSession() override;
    void DetachServer() noexcept override;

    bool SignedIn() const override { return sessionBegun_; }

private:
    class Statement;
    struct TextColumn;

    // Where a failing call leaves its error record: on an error handle, or on
    // the environment for the calls that are given none.
    struct RecordOn {
        RecordOn(oci::OCIError* error) : handle(error), type(oci::OCI_HTYPE_ERROR) {}
        RecordOn(oci::OCIEnv* env) : handle(env), type(oci::OCI_HTYPE_ENV) {}
        const void* handle;
        oci::ub4 type;
    };

    // The one check every client call whose status counts goes through: any
    // status but OCI_SUCCESS and those in `alsoFine` raises the record as
    // the operation's error. Gives the status.
    oci::sword Check(oci::sword status, RecordOn record,
                     std::initializer_list<oci::sword> alsoFine = {});
    // Raises the operation's one error, and notes that it did: a session ended after
    // it raises nothing more.
    [[noreturn]] void Raise(const DatabaseError& error);
    // The error record on a handle; code 0 and no text when it holds none.
    DatabaseError Record(RecordOn record) const;
    // The client's entry points; raises when no usable client was loaded, or
    // when it could not be initialised.
    const OciEntryPoints& Calls();
    // Starts an operation on an attached server, its failures counted afresh.
    const OciEntryPoints& StartOnServer();
    template <class Handle>
    void Allocate(const OciEntryPoints& oci, Handle*& handle, oci::ub4 type);
    // The query's first column as an integer, or the error Oracle gives for it.
    int ColumnAsInteger(TextColumn& column);
    // The column's text, none for NULL; a text cut to fit is an error.
    std::optional<std::string> ColumnAsText(TextColumn& column);
    bool HoldsHandles() const;

    oci::OCIEnv* env_ = nullptr;
    oci::OCIError* error_ = nullptr;
    oci::OCIServer* server_ = nullptr;
    oci::OCISvcCtx* service_ = nullptr;
    oci::OCISession* session_ = nullptr;
    bool attached_ = false;
    bool sessionBegun_ = false;
    // Whether the operation under way, or the last one, has raised its error.
    bool raised_ = false;
};

}  // namespace db
