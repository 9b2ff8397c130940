#include "account/compose_alter_user.h"

#include <string_view>

#include "account/secret_text.h"
#include "base/ascii.h"

namespace account {
namespace {

// Room for the longest run of fixed words in any statement, so that the statement
// does not grow on the way.
constexpr std::size_t kFixedWords = 80;

template <typename... Pieces>
void Append(std::string& statement, const Pieces&... pieces) {
    (AppendSecret(statement, std::string_view(pieces)), ...);
}

// A doubled quote is the only way to write a quote inside an SQL string literal, so
// no typed text can end the literal early.
void AppendSingleQuoted(std::string& statement, const std::string& text) {
    Append(statement, "'");
    for (const char& c : text) {
        Append(statement, std::string_view(&c, 1));
        if (c == '\'') {
            Append(statement, "'");
        }
    }
    Append(statement, "'");
}

void AppendIdentification(std::string& statement, PasswordType type, const std::string& value) {
    switch (type) {
        case PasswordType::RegularPassword:
            return Append(statement, "identified by \"", value, "\"");
        case PasswordType::HashValue: {
            Append(statement, "identified by values ");
            const std::size_t from = statement.size();
            AppendSingleQuoted(statement, value);
            // Letter by letter and independent of the locale: a hash value is
            // hexadecimal, and any other byte must reach the database as typed.
            return base::UpperCaseAscii(statement, from);
        }
        case PasswordType::IdentifiedExternally:
            if (value.empty()) {
                return Append(statement, "identified externally");
            }
            Append(statement, "identified externally as ");
            return AppendSingleQuoted(statement, value);
        case PasswordType::IdentifiedGlobally:
            break;
    }
    Append(statement, "identified globally as ");
    AppendSingleQuoted(statement, value);
}

}  // namespace

void ComposeAlterUser(const AlterUserRequest& request, bool oracle7, ComposedAlterUser& into) {
    const std::string& user = request.Username;
    const std::string& value = request.NewValue;
    const LockChoice lock = request.Lock;
    const char* const accountClause = lock == LockChoice::Unlock ? "account unlock"
                                      : lock == LockChoice::Lock ? "account lock"
                                                                 : "";
    const std::string state = lock == LockChoice::Unlock ? "unlocked"
                              : lock == LockChoice::Lock ? "locked"
                                                         : "expired";
    const char* const expiry = request.Expire ? " password expire" : "";
    const bool setsPassword = SetsPassword(request.PasswordType);

    std::string& statement = into.statement;
    WipeText(statement);
    // Quoting at most doubles the value.
    statement.reserve(kFixedWords + user.size() + 2 * value.size());
    Append(statement, "alter user ", user);

    if (setsPassword && value.empty()) {
        // Leaving the lock alone, only the expiry is left to change; the checks refuse
        // a request that would not even change that.
        Append(statement, *accountClause != '\0' ? " " : "", accountClause, expiry);
        into.message = "User " + user + " was successfully " + state;
        return;
    }

    // Without an account clause the space around its empty place stays.
    const bool changesLock = ChangesLock(request.PasswordType, lock, oracle7);
    Append(statement, " ");
    AppendIdentification(statement, request.PasswordType, value);
    Append(statement, " ", changesLock ? accountClause : "", expiry);

    if (request.PasswordType == PasswordType::IdentifiedExternally) {
        into.message = "Password for user " + user + " made external";
    } else if (request.PasswordType == PasswordType::IdentifiedGlobally) {
        into.message = "Password for user " + user + " made global";
    } else if (!changesLock) {
        into.message = "Password for user " + user + " successfully changed";
    } else {
        into.message = "Password for user " + user + " successfully changed, account was " + state;
    }
}

bool ChangesLock(PasswordType type, LockChoice lock, bool oracle7) {
    return SetsPassword(type) && !oracle7 && lock != LockChoice::Unchanged;
}

ComposedAlterUser ComposeAlterUser(const AlterUserRequest& request, bool oracle7) {
    ComposedAlterUser composed;
    ComposeAlterUser(request, oracle7, composed);
    return composed;
}

std::string MaskedAlterUser(const AlterUserRequest& request, bool oracle7) {
    // Only what the statement is built from: the request's passwords stay where they are.
    AlterUserRequest shown;
    shown.Username = request.Username;
    shown.Advanced = request.Advanced;
    shown.PasswordType = request.PasswordType;
    shown.Lock = request.Lock;
    shown.Expire = request.Expire;
    if (!SetsPassword(request.PasswordType)) {
        // A certificate or directory name is no secret.
        shown.NewValue = request.NewValue;
    } else if (!request.NewValue.empty()) {
        shown.NewValue = kMask;
    }
    return ComposeAlterUser(shown, oracle7).statement;
}

}  // namespace account
