#include "aliases/tnsnames_parser.h"

#include <cstddef>

#include "aliases/easy_connect.h"
#include "base/ascii.h"

namespace aliases {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool EndsRun(char c) {
    return c == '(' || c == ')' || c == '#' || c == '"' || c == '\'';
}

bool IsSpecial(char c) {
    return EndsRun(c) || c == '=' || c == ',';
}

struct Token {
    enum class Kind { End, Word, Quoted, Unterminated, Open, Close, Equals, Comma };
    Kind kind = Kind::End;
    // A word, or what a quoted value holds without its quotes.
    std::string_view text;
    // The first character of a line: the client reads a new entry there.
    bool firstColumn = false;
};

// Splits the text into tokens, dropping white space and comments, with one
// token of lookahead.
class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {
        if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
            begin_ = pos_ = kByteOrderMark.size();
        }
        next_ = Scan();
    }

    const Token& Peek() const { return next_; }
    Token Take() {
        const Token taken = next_;
        next_ = Scan();
        return taken;
    }
    // The word ahead together with what follows it up to white space, a
    // comment, a parenthesis or a quote: one value without parentheses, such
    // as an Easy Connect string or a path, which may hold = and ,.
    Token TakeRun() {
        Token run = next_;
        pos_ = static_cast<std::size_t>(run.text.data() - text_.data());
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsSpace(text_[pos_]) && !EndsRun(text_[pos_])) {
            ++pos_;
        }
        run.text = text_.substr(start, pos_ - start);
        next_ = Scan();
        return run;
    }

private:
    Token Scan() {
        SkipSpaceAndComments();
        Token token;
        if (pos_ >= text_.size()) {
            return token;
        }
        token.firstColumn = pos_ == begin_ || text_[pos_ - 1] == '\n';
        const char c = text_[pos_];
        switch (c) {
            case '(':
                token.kind = Token::Kind::Open;
                break;
            case ')':
                token.kind = Token::Kind::Close;
                break;
            case '=':
                token.kind = Token::Kind::Equals;
                break;
            case ',':
                token.kind = Token::Kind::Comma;
                break;
            case '"':
            case '\'':
                return Quoted(token, c);
            default:
                return Word(token);
        }
        ++pos_;
        return token;
    }

    void SkipSpaceAndComments() {
        while (pos_ < text_.size()) {
            if (IsSpace(text_[pos_])) {
                ++pos_;
            } else if (text_[pos_] == '#') {
                const std::size_t end = text_.find('\n', pos_);
                pos_ = end == std::string_view::npos ? text_.size() : end;
            } else {
                return;
            }
        }
    }

    // A quoted value ends at its closing quote; one left open ends its line
    // and spoils its entry.
    Token Quoted(Token token, char quote) {
        const std::size_t start = pos_ + 1;
        const std::size_t end = text_.find_first_of(quote == '"' ? "\"\n" : "'\n", start);
        if (end == std::string_view::npos || text_[end] != quote) {
            token.kind = Token::Kind::Unterminated;
            pos_ = end == std::string_view::npos ? text_.size() : end;
            return token;
        }
        token.kind = Token::Kind::Quoted;
        token.text = text_.substr(start, end - start);
        pos_ = end + 1;
        return token;
    }

    Token Word(Token token) {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsSpace(text_[pos_]) && !IsSpecial(text_[pos_])) {
            ++pos_;
        }
        token.kind = Token::Kind::Word;
        token.text = text_.substr(start, pos_ - start);
        return token;
    }

    std::string_view text_;
    std::size_t begin_ = 0;
    std::size_t pos_ = 0;
    Token next_;
};

// Reads the file's parameters as the client does: each begins with a name in
// the first column of a line, and everything up to the next one is its value.
class Parser {
public:
    Parser(std::string_view text, const TnsNamesVisitor& visit) : tokens_(text), visit_(visit) {}

    void Run() {
        while (!stopped_ && tokens_.Peek().kind != Token::Kind::End) {
            // What is not read as an entry, and what continues no entry at
            // all, is passed over up to the next parameter.
            if (!StartsParameter(tokens_.Peek()) || !Entry()) {
                SkipToNextParameter();
            }
        }
    }

private:
    // The first column begins a parameter. Parentheses there are let through
    // as part of the value: a descriptor laid out with them flush left is
    // common and the client reads it.
    static bool StartsParameter(const Token& token) {
        return token.firstColumn && token.kind != Token::Kind::Open &&
               token.kind != Token::Kind::Close && token.kind != Token::Kind::End;
    }

    bool AtParameterEnd() const {
        const Token& next = tokens_.Peek();
        return next.kind == Token::Kind::End || StartsParameter(next);
    }

    // A name that belongs to the entry being read: one in the first column
    // begins another.
    bool NextIsName() const {
        const Token& next = tokens_.Peek();
        return next.kind == Token::Kind::Word && !next.firstColumn && IsAliasName(next.text);
    }

    // A value's token that is not the start of the next parameter.
    bool NextContinues(Token::Kind kind) const {
        const Token& next = tokens_.Peek();
        return next.kind == kind && !StartsParameter(next);
    }

    // Always takes at least one token, so every round of Run moves on.
    bool Entry() {
        const Token first = tokens_.Take();
        if (first.kind != Token::Kind::Word || !IsAliasName(first.text)) {
            return false;
        }
        // Kept between entries, so that most entries allocate nothing.
        std::vector<std::string_view>& names = names_;
        names.assign(1, first.text);
        while (NextContinues(Token::Kind::Comma)) {
            tokens_.Take();
            if (!NextIsName()) {
                return false;
            }
            names.push_back(tokens_.Take().text);
        }
        if (!NextContinues(Token::Kind::Equals)) {
            return false;
        }
        tokens_.Take();
        if (names.size() == 1 && IsInclude(names.front())) {
            return Include();
        }
        if (!ConnectValue() || !AtParameterEnd()) {
            return false;
        }
        for (const std::string_view name : names) {
            if (!visit_(TnsNamesEntry::Kind::Alias, name)) {
                stopped_ = true;
                break;
            }
        }
        return true;
    }

    bool Include() {
        std::string_view path;
        if (NextContinues(Token::Kind::Word)) {
            path = tokens_.TakeRun().text;
        } else if (NextContinues(Token::Kind::Quoted)) {
            path = tokens_.Take().text;
        }
        if (path.empty() || !AtParameterEnd()) {
            return false;
        }
        stopped_ = !visit_(TnsNamesEntry::Kind::Include, path);
        return true;
    }

    // A descriptor, or an Easy Connect string.
    bool ConnectValue() {
        if (NextContinues(Token::Kind::Word)) {
            return IsEasyConnect(tokens_.TakeRun().text);
        }
        return Pairs();
    }

    // One or more (NAME = VALUE) pairs side by side.
    bool Pairs() {
        if (!NextContinues(Token::Kind::Open)) {
            return false;
        }
        while (NextContinues(Token::Kind::Open)) {
            if (!Pair()) {
                return false;
            }
        }
        return true;
    }

    // (NAME = VALUE): the value nested pairs, a simple value, or nothing. Or names
    // without a value, (NAME) or (NAME, NAME...), which the client's NV grammar reads as
    // well, as in (ADDRESS = (protocol_address_information)).
    bool Pair() {
        const NestingLevel level(depth_);
        if (depth_ > kMaxNesting) {
            return false;
        }
        tokens_.Take();
        if (!NextContinues(Token::Kind::Word)) {
            return false;
        }
        tokens_.Take();
        if (NextContinues(Token::Kind::Close) || NextContinues(Token::Kind::Comma)) {
            return BareNames();
        }
        if (!NextContinues(Token::Kind::Equals)) {
            return false;
        }
        tokens_.Take();
        if (NextContinues(Token::Kind::Open)) {
            if (!Pairs()) {
                return false;
            }
        } else if (!SimpleValue()) {
            return false;
        }
        if (!NextContinues(Token::Kind::Close)) {
            return false;
        }
        tokens_.Take();
        return true;
    }

    // The rest of (NAME, NAME...) after its first name.
    bool BareNames() {
        while (NextContinues(Token::Kind::Comma)) {
            tokens_.Take();
            if (!NextIsPiece()) {
                return false;
            }
            tokens_.Take();
        }
        if (!NextContinues(Token::Kind::Close)) {
            return false;
        }
        tokens_.Take();
        return true;
    }

    // Words and quoted texts joined by = or , with no space between two of
    // them unless quoted, as in CN=db,O=Example; or nothing at all.
    bool SimpleValue() {
        if (!NextIsPiece()) {
            return true;
        }
        tokens_.Take();
        while (NextContinues(Token::Kind::Equals) || NextContinues(Token::Kind::Comma)) {
            tokens_.Take();
            if (!NextIsPiece()) {
                return false;
            }
            tokens_.Take();
        }
        return true;
    }

    bool NextIsPiece() const {
        return NextContinues(Token::Kind::Word) || NextContinues(Token::Kind::Quoted);
    }

    void SkipToNextParameter() {
        while (!AtParameterEnd()) {
            tokens_.Take();
        }
    }

    // Real descriptors nest a handful of levels; a bound keeps the recursion
    // off the end of a small thread stack whatever the text holds.
    static constexpr int kMaxNesting = 64;

    class NestingLevel {
    public:
        explicit NestingLevel(int& depth) : depth_(++depth) {}
        ~NestingLevel() { --depth_; }
        NestingLevel(const NestingLevel&) = delete;
        NestingLevel& operator=(const NestingLevel&) = delete;

    private:
        int& depth_;
    };

    static bool IsInclude(std::string_view name) {
        return base::EqualIgnoringAsciiCase(name, "IFILE");
    }

    Tokens tokens_;
    std::vector<std::string_view> names_;
    const TnsNamesVisitor& visit_;
    bool stopped_ = false;
    int depth_ = 0;
};

}  // namespace

void ReadTnsNames(std::string_view text, const TnsNamesVisitor& visit) {
    Parser(text, visit).Run();
}

std::vector<TnsNamesEntry> ParseTnsNames(std::string_view text) {
    std::vector<TnsNamesEntry> entries;
    ReadTnsNames(text, [&entries](TnsNamesEntry::Kind kind, std::string_view entry) {
        entries.push_back({kind, std::string(entry)});
        return true;
    });
    return entries;
}

bool IsAliasName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        if (!base::IsAsciiLetter(c) && !base::IsAsciiDigit(c) && c != '_' && c != '.' && c != '$' &&
            c != '-') {
            return false;
        }
    }
    return true;
}

std::string AliasKey(std::string_view name) {
    return base::AsciiUpperCased(name);
}

}  // namespace aliases
