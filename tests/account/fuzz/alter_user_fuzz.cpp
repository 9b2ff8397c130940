// Drives one advanced-mode run over fakes with a fuzzed user name and value, and
// checks that whatever statement the run lets through parses into exactly the tokens
// it was meant to have, the name and the value each whole in one token.
//
// Input: one byte of switches (bits 0-1 password type, 2 unlock, 3 expire, 4 an Oracle 7
// database), one byte giving the user name's length, the user name, then the value.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "account/alter_user_run.h"
#include "base/ascii.h"
#include "fakes/fake_database_session.h"
#include "fakes/logged_reporter.h"
#include "fuzz/sql_tokens.h"

namespace account::testing {
namespace {

void Require(bool holds, const char* what) {
    if (!holds) {
        // The input is in the crash file; the statement may hold a password.
        std::fprintf(stderr, "alter user fuzz: %s\n", what);
        std::abort();
    }
}

SqlToken Word(std::string text) {
    return {SqlToken::Kind::Word, std::move(text), true};
}

struct Input {
    int type = 0;
    bool unlock = false;
    bool expire = false;
    bool oracle7 = false;
    std::string username;
    std::string value;
};

Input Decode(const std::uint8_t* data, std::size_t size) {
    Input in;
    if (size < 2) {
        return in;
    }
    in.type = data[0] & 3;
    in.unlock = (data[0] & 4) != 0;
    in.expire = (data[0] & 8) != 0;
    in.oracle7 = (data[0] & 16) != 0;
    const char* rest = reinterpret_cast<const char*>(data + 2);
    const std::size_t nameSize = data[1] < size - 2 ? data[1] : size - 2;
    in.username.assign(rest, nameSize);
    in.value.assign(rest + nameSize, size - 2 - nameSize);
    return in;
}

std::vector<SqlToken> IntendedTokens(const Input& in) {
    std::vector<SqlToken> tokens{{SqlToken::Kind::Word, "alter", false}, Word("user")};
    if (in.username.front() == '"') {
        tokens.push_back(
            {SqlToken::Kind::QuotedName, in.username.substr(1, in.username.size() - 2), true});
    } else {
        tokens.push_back(Word(in.username));
    }
    const bool setsPassword = in.type < 2;
    const bool identifies = !setsPassword || !in.value.empty();
    if (identifies) {
        tokens.push_back(Word("identified"));
        switch (in.type) {
            case 0:
                tokens.insert(tokens.end(),
                              {Word("by"), {SqlToken::Kind::QuotedName, in.value, true}});
                break;
            case 1:
                tokens.insert(tokens.end(),
                              {Word("by"),
                               Word("values"),
                               {SqlToken::Kind::Literal, base::AsciiUpperCased(in.value), true}});
                break;
            default:
                tokens.push_back(Word(in.type == 2 ? "externally" : "globally"));
                if (!in.value.empty()) {
                    tokens.insert(tokens.end(),
                                  {Word("as"), {SqlToken::Kind::Literal, in.value, true}});
                }
        }
    }
    if (setsPassword && !(identifies && in.oracle7)) {
        tokens.insert(tokens.end(), {Word("account"), Word(in.unlock ? "unlock" : "lock")});
    }
    if (in.expire) {
        tokens.insert(tokens.end(), {Word("password"), Word("expire")});
    }
    return tokens;
}

}  // namespace
}  // namespace account::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace account::testing;
    const Input in = Decode(data, size);

    RunLog log;
    account::AlterUserRequest request;
    request.Advanced = true;
    request.PasswordType = static_cast<account::PasswordType>(in.type);
    request.Username = in.username;
    request.DbaAccount = "system";
    request.DbaPassword = "x";
    request.NewValue = in.value;
    request.RepeatValue = in.value;
    request.Lock = in.unlock ? account::LockChoice::Unlock : account::LockChoice::Lock;
    request.Expire = in.expire;
    FakeDatabaseSession session(log);
    session.release = in.oracle7 ? 7 : 19;
    LoggedReporter reporter(log);

    account::RunAlterUser(request, session, reporter);

    if (session.lastStatement.empty()) {
        bool warned = false;
        for (const account::Report& report : reporter.reports) {
            warned = warned || report.kind == account::Report::Kind::Warning;
        }
        Require(warned, "a run that sent no statement gave no warning");
        return 0;
    }
    const auto tokens = TokenizeSql(session.lastStatement);
    Require(tokens.has_value(), "the statement leaves a quote open");
    Require(*tokens == IntendedTokens(in), "the statement splits into other tokens");
    return 0;
}
