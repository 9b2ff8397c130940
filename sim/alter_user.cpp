#include "alter_user.h"

#include "ascii_case.h"
#include "rollover.h"
#include "sql_lexer.h"
#include "verifier.h"

namespace ocisim {

namespace {

std::string upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = ascii_upper(c);
    }
    return out;
}

struct WipedTokens {
    Tokens tokens;
    ~WipedTokens() { wipe(tokens); }
};

class Parser {
public:
    Parser(const Tokens& tokens, bool rollover_known)
        : tokens_(tokens), rollover_known_(rollover_known) {}

    std::variant<AlterUser, OraError> parse() {
        AlterUser change;
        next();  // ALTER
        if (!at_word("USER")) {
            return ora(940);
        }
        next();
        auto user = take_name(1935);
        if (auto* refused = std::get_if<OraError>(&user)) {
            return *refused;
        }
        change.user = std::move(std::get<std::string>(user));
        bool any = false;
        while (peek() != nullptr) {
            if (auto error = clause(change)) {
                return *error;
            }
            any = true;
        }
        if (!any) {
            return ora(922);
        }
        // Ending a rollover while giving a new password or identification asks for two
        // things that contradict each other, and the server refuses the pair.
        if (change.end_rollover && change.identification != AlterUser::Identification::unchanged) {
            return ora(28225);
        }
        return change;
    }

private:
    const Token* peek() const { return position_ < tokens_.size() ? &tokens_[position_] : nullptr; }
    void next() { ++position_; }
    bool at_word(std::string_view keyword) const {
        return peek() != nullptr && peek()->is_word(keyword);
    }

    std::optional<OraError> clause(AlterUser& change) {
        if (at_word("IDENTIFIED")) {
            if (change.identification != AlterUser::Identification::unchanged) {
                return ora(922);
            }
            next();
            return identification(change);
        }
        if (at_word("ACCOUNT")) {
            next();
            if (change.lock || !(at_word("LOCK") || at_word("UNLOCK"))) {
                return ora(922);
            }
            change.lock = at_word("LOCK");
            next();
            return std::nullopt;
        }
        if (at_word("PROFILE")) {
            next();
            return profile(change);
        }
        if (at_word("EXPIRE") && rollover_known_) {
            next();
            for (const char* word : {"PASSWORD", "ROLLOVER", "PERIOD"}) {
                if (!at_word(word)) {
                    return ora(922);
                }
                next();
            }
            if (change.end_rollover) {
                return ora(28226);
            }
            change.end_rollover = true;
            return std::nullopt;
        }
        if (at_word("PASSWORD")) {
            next();
            if (change.expire || !at_word("EXPIRE")) {
                return ora(922);
            }
            change.expire = true;
            next();
            return std::nullopt;
        }
        return ora(922);
    }

    // An identifier as the dictionary stores it, or `missing` where there is none.
    std::variant<std::string, OraError> take_name(std::int32_t missing) {
        const Token* name = peek();
        if (name == nullptr ||
            (name->kind != Token::Kind::word && name->kind != Token::Kind::quoted_name)) {
            return ora(missing);
        }
        if (name->kind == Token::Kind::quoted_name && name->value.empty()) {
            return ora(1741);
        }
        next();
        return name->kind == Token::Kind::word ? upper_ascii(name->value) : name->value;
    }

    std::optional<OraError> profile(AlterUser& change) {
        if (change.profile) {
            return ora(922);
        }
        auto name = take_name(922);
        if (auto* refused = std::get_if<OraError>(&name)) {
            return *refused;
        }
        change.profile = std::move(std::get<std::string>(name));
        return std::nullopt;
    }

    std::optional<OraError> identification(AlterUser& change) {
        using Id = AlterUser::Identification;
        if (at_word("BY")) {
            next();
            if (at_word("VALUES")) {
                next();
                if (peek() == nullptr || peek()->kind != Token::Kind::literal) {
                    return ora(988);
                }
                change.identification = Id::values;
                change.value = peek()->value;
                next();
                return std::nullopt;
            }
            const Token* password = peek();
            if (password == nullptr || (password->kind != Token::Kind::word &&
                                        password->kind != Token::Kind::quoted_name)) {
                return ora(988);
            }
            if (password->value.empty()) {
                return ora(1741);
            }
            change.identification = Id::password;
            change.password.assign(password->value);
            next();
            return std::nullopt;
        }
        if (at_word("EXTERNALLY") || at_word("GLOBALLY")) {
            change.identification = at_word("EXTERNALLY") ? Id::external : Id::global;
            next();
            if (at_word("AS")) {
                next();
                if (peek() == nullptr || peek()->kind != Token::Kind::literal) {
                    return ora(922);
                }
                change.value = peek()->value;
                next();
            }
            return std::nullopt;
        }
        return ora(924);
    }

    const Tokens& tokens_;
    bool rollover_known_;
    std::size_t position_ = 0;
};

bool may_make(const AlterUser& change, const Database& database,
              const std::string& signed_in_account) {
    const auto self = database.accounts.find(signed_in_account);
    if (self == database.accounts.end()) {
        return false;
    }
    if (self->second.may_alter_users) {
        return true;
    }
    // Anyone may give himself a new password, and nothing more.
    return change.user == signed_in_account &&
           change.identification == AlterUser::Identification::password && !change.lock &&
           !change.expire && !change.profile && !change.end_rollover;
}

}  // namespace

std::string stored_name(std::string_view given) {
    if (!given.empty() && given.front() == '"') {
        if (given.size() < 3 || given.back() != '"') {
            return {};
        }
        const auto inner = given.substr(1, given.size() - 2);
        return inner.find('"') == std::string_view::npos ? std::string(inner) : std::string{};
    }
    return upper_ascii(given);
}

std::variant<AlterUser, OraError> parse_alter_user(std::string_view text, bool rollover_known) {
    auto lexed = tokenize(text);
    if (auto* error = std::get_if<OraError>(&lexed)) {
        return *error;
    }
    WipedTokens tokens{std::move(std::get<Tokens>(lexed))};
    return Parser(tokens.tokens, rollover_known).parse();
}

std::optional<OraError> apply_alter_user(const AlterUser& change, Database& database,
                                         const std::string& signed_in_account, Seconds at) {
    using Id = AlterUser::Identification;
    if (!may_make(change, database, signed_in_account)) {
        return ora(1031);
    }
    const auto target = database.accounts.find(change.user);
    if (target == database.accounts.end()) {
        return user_does_not_exist(change.user);
    }
    if (change.profile && database.profiles.count(*change.profile) == 0) {
        return profile_does_not_exist(*change.profile);
    }
    Account& account = target->second;
    switch (change.identification) {
        case Id::unchanged:
            break;
        case Id::password:
        case Id::values:
            change_verifier(database, account,
                            change.identification == Id::password
                                ? make_verifier(change.password.view(), random_salt())
                                : change.value,
                            at);
            break;
        case Id::external:
        case Id::global:
            account.identification = change.identification == Id::external ? "external" : "global";
            account.verifier.clear();
            account.certificate = change.identification == Id::external ? change.value : "";
            account.directory = change.identification == Id::global ? change.value : "";
            account.expired = false;
            account.expires_soon = false;
            account.rollover.reset();
            break;
    }
    if (change.end_rollover) {
        account.rollover.reset();
    }
    if (change.lock) {
        account.locked = *change.lock;
        // Locked by hand or unlocked, the account keeps no timed lock.
        account.lock_timed = false;
    }
    if (change.expire) {
        account.expired = true;
    }
    if (change.profile) {
        account.profile = *change.profile;
    }
    return std::nullopt;
}

}  // namespace ocisim
