#include "account/compose_alter_user.h"

#include "base/ascii.h"
#include "base/secret_text.h"

namespace account {
namespace {

// Room for the longest run of fixed words in any statement, so that the statement
// does not grow on the way.
constexpr std::size_t kFixedWords = 80;

constexpr std::string_view kNoLocking = "Oracle 7 databases have no account locking";

// A doubled quote is the only way to write a quote inside an SQL string literal, so
// no typed text can end the literal early.
std::string SingleQuoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c;
        if (c == '\'') {
            quoted += '\'';
        }
    }
    return quoted + "'";
}

// Writes the statement and its masked form side by side: every fixed word goes to both,
// a secret to the statement alone, locked, and its mask to the other.
class Composer {
public:
    Composer(std::string& statement, std::string& masked)
        : statement_(statement), masked_(masked) {}

    template <typename... Pieces>
    void Words(const Pieces&... pieces) {
        (Both(std::string_view(pieces)), ...);
    }

    void Password(std::string_view value) {
        Words("identified by \"");
        base::AppendSecret(statement_, value);
        masked_ += kMask;
        Words("\"");
    }

    void HashValue(std::string_view value) {
        Words("identified by values '");
        const std::size_t from = statement_.size();
        for (const char c : value) {
            base::AppendSecret(statement_, std::string_view(&c, 1));
            if (c == '\'') {
                base::AppendSecret(statement_, "'");
            }
        }
        // Letter by letter and independent of the locale: a hash value is hexadecimal,
        // and any other byte must reach the database as typed.
        base::UpperCaseAscii(statement_, from);
        masked_ += kMask;
        Words("'");
    }

private:
    void Both(std::string_view piece) {
        base::AppendSecret(statement_, piece);
        masked_ += piece;
    }

    std::string& statement_;
    std::string& masked_;
};

// The identification clause and what it does.
void Identify(Composer& composer, const AlterUserRequest& request, AlterUserEffects& effects) {
    const std::string& value = request.NewValue;
    switch (request.PasswordType) {
        case PasswordType::RegularPassword:
            effects.password = true;
            return composer.Password(value);
        case PasswordType::HashValue:
            effects.password = true;
            effects.hashValue = true;
            return composer.HashValue(value);
        case PasswordType::IdentifiedExternally:
            effects.identified = "externally";
            break;
        case PasswordType::IdentifiedGlobally:
            effects.identified = "globally";
            break;
    }
    effects.identityName = value;
    composer.Words("identified ", *effects.identified);
    if (!value.empty()) {
        composer.Words(" as ", SingleQuoted(value));
    }
}

void GiveProfile(Composer& composer, const AlterUserRequest& request, AlterUserEffects& effects) {
    if (!request.Profile.empty()) {
        composer.Words(" profile ", request.Profile);
        effects.profile = request.Profile;
    }
}

const char* AccountClause(LockChoice lock) {
    switch (lock) {
        case LockChoice::Unlock:
            return "account unlock";
        case LockChoice::Lock:
            return "account lock";
        case LockChoice::Unchanged:
            break;
    }
    return "";
}

std::string Message(const AlterUserRequest& request, const AlterUserEffects& effects) {
    const std::string& user = request.Username;
    // A change of profile or rollover alone neither locks nor expires.
    const char* const state = request.Lock == LockChoice::Unlock ? "unlocked"
                              : request.Lock == LockChoice::Lock ? "locked"
                              : request.Expire                   ? "expired"
                                                                 : "changed";
    if (!effects.password && !effects.identified) {
        return "User " + user + " was successfully " + state;
    }
    if (request.PasswordType == PasswordType::IdentifiedExternally) {
        return "Password for user " + user + " made external";
    }
    if (request.PasswordType == PasswordType::IdentifiedGlobally) {
        return "Password for user " + user + " made global";
    }
    if (!effects.locked) {
        return "Password for user " + user + " successfully changed";
    }
    return "Password for user " + user + " successfully changed, account was " + state;
}

}  // namespace

namespace {

// An account-only change: leaving the lock alone, only the expiry (or the profile) is left
// to change; the checks refuse a request that would not even change that.
void ComposeAccountOnly(Composer& composer, const AlterUserRequest& request,
                        AlterUserEffects& effects) {
    const char* const clause = AccountClause(request.Lock);
    composer.Words(*clause != '\0' ? " " : "", clause, request.Expire ? " password expire" : "");
    if (request.Lock != LockChoice::Unchanged) {
        effects.locked = request.Lock == LockChoice::Lock;
    }
}

// The identification, then the account clause: the external and global identifications
// leave the lock state alone, and Oracle 7 knows no account clause. Without one, the space
// around its empty place stays.
void ComposeIdentification(Composer& composer, const AlterUserRequest& request, bool oracle7,
                           AlterUserEffects& effects) {
    const LockChoice lock = request.Lock;
    const char* const expiry = request.Expire ? " password expire" : "";
    composer.Words(" ");
    Identify(composer, request, effects);
    const bool asksLock = SetsPassword(request.PasswordType) && lock != LockChoice::Unchanged;
    if (asksLock && !oracle7) {
        effects.locked = lock == LockChoice::Lock;
        composer.Words(" ", AccountClause(lock), expiry);
    } else {
        composer.Words(" ", expiry);
    }
    if (asksLock && oracle7) {
        effects.notDone =
            std::string(lock == LockChoice::Lock ? "not locked: " : "not unlocked: ") +
            std::string(kNoLocking);
    }
}

}  // namespace

void ComposeAlterUser(const AlterUserRequest& request, bool oracle7, ComposedAlterUser& into) {
    AlterUserEffects& effects = into.effects;
    effects = {};
    effects.expired = request.Expire;

    base::WipeText(into.statement);
    into.maskedStatement.clear();
    // Quoting at most doubles the value.
    into.statement.reserve(kFixedWords + request.Username.size() + 2 * request.NewValue.size());
    Composer composer(into.statement, into.maskedStatement);
    composer.Words("alter user ", request.Username);
    // The checks leave it only to a statement that identifies the account in no new way.
    if (request.EndRollover) {
        composer.Words(" expire password rollover period");
        effects.rolloverEnded = true;
    }
    if (SetsPassword(request.PasswordType) && request.NewValue.empty()) {
        ComposeAccountOnly(composer, request, effects);
    } else {
        ComposeIdentification(composer, request, oracle7, effects);
    }
    GiveProfile(composer, request, effects);
    into.message = Message(request, effects);
}

ComposedAlterUser ComposeAlterUser(const AlterUserRequest& request, bool oracle7) {
    ComposedAlterUser composed;
    ComposeAlterUser(request, oracle7, composed);
    return composed;
}

std::string DescribedEffects(const AlterUserEffects& effects) {
    std::string text;
    const auto add = [&text](const std::string& part) {
        text += (text.empty() ? "" : ", ") + part;
    };
    if (effects.password) {
        add(effects.hashValue ? "hash value set" : "new password set");
    }
    if (effects.identified) {
        add("identified " + *effects.identified +
            (effects.identityName.empty() ? "" : " as '" + effects.identityName + "'"));
    }
    if (effects.locked) {
        add(*effects.locked ? "account locked" : "account unlocked");
    }
    if (effects.expired) {
        add("password expired");
    }
    if (effects.profile) {
        add("profile " + *effects.profile);
    }
    if (effects.rolloverEnded) {
        add("rollover period ended");
    }
    if (!effects.notDone.empty()) {
        text += (text.empty() ? "" : ", but ") + effects.notDone;
    }
    return text;
}

}  // namespace account
