#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "db/database_error.h"

namespace db {

// The operations an Alter User run asks of the database. Every operation but
// DetachServer reports failure by throwing db::DatabaseError, at most once.
// Texts are UTF-8 both ways: the client library is told so wherever it can be.
// A row of a query's columns as texts; none stands for NULL.
using TextRow = std::vector<std::optional<std::string>>;

class DatabaseSession {
public:
    virtual ~DatabaseSession() = default;

    // Attaches to the server that the connect alias names; an empty alias
    // reaches the client library's default database.
    virtual void AttachServer(const std::string& alias) = 0;
    // Signs in; an empty user and password sign in with external credentials.
    // A sign-in that succeeds with a warning signs in and then throws it.
    virtual void BeginSession(const std::string& user, const std::string& password) = 0;
    // Changes a user's own password on an attached server, without signing in.
    virtual void ChangePassword(const std::string& user, const std::string& oldPassword,
                                const std::string& newPassword) = 0;
    virtual void ExecuteStatement(const std::string& text) = 0;
    // First column of the first row as an integer; defaultValue when there is no row.
    virtual int QueryNumber(const std::string& text, int defaultValue) = 0;
    // The first `columns` columns of the first row, as texts, of a query whose one
    // placeholder (such as ":name") takes `value`, or that has none when `placeholder` is
    // empty; none when there is no row. A session
    // that answers no such query raises that it cannot.
    virtual std::optional<TextRow> QueryTextRow(const std::string& text,
                                                const std::string& placeholder,
                                                const std::string& value, std::size_t columns) {
        (void)text, (void)placeholder, (void)value, (void)columns;
        throw DatabaseError(0, "This connection answers no queries of texts.");
    }
    virtual void EndSession() = 0;
    // Detaches and frees everything the connection holds; never throws.
    virtual void DetachServer() noexcept = 0;

    virtual bool SignedIn() const = 0;
};

}  // namespace db
