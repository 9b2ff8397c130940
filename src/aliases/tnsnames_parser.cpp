#include "aliases/tnsnames_parser.h"

#include <cstddef>

#include "base/ascii.h"

namespace aliases {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool IsSpecial(char c) {
    return c == '(' || c == ')' || c == '=' || c == ',' || c == '#' || c == '"' || c == '\'';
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

class Parser {
public:
    explicit Parser(std::string_view text) : tokens_(text) {}

    std::vector<TnsNamesEntry> Run() {
        while (tokens_.Peek().kind != Token::Kind::End) {
            if (!Entry()) {
                SkipToNextEntry();
            }
        }
        return std::move(entries_);
    }

private:
    bool StartsEntry(const Token& token) const {
        return token.kind == Token::Kind::Word && token.firstColumn;
    }

    // A name that belongs to the entry being read: one in the first column
    // begins another.
    bool NextIsName() const {
        const Token& next = tokens_.Peek();
        return next.kind == Token::Kind::Word && !next.firstColumn && IsAliasName(next.text);
    }

    // Always takes at least one token, so every round of Run moves on.
    bool Entry() {
        const Token first = tokens_.Take();
        if (first.kind != Token::Kind::Word || !IsAliasName(first.text)) {
            return false;
        }
        std::vector<std::string_view> names{first.text};
        while (tokens_.Peek().kind == Token::Kind::Comma) {
            tokens_.Take();
            if (!NextIsName()) {
                return false;
            }
            names.push_back(tokens_.Take().text);
        }
        if (tokens_.Peek().kind != Token::Kind::Equals) {
            return false;
        }
        tokens_.Take();
        if (names.size() == 1 && AliasKey(names.front()) == "IFILE") {
            return Include();
        }
        if (!Descriptor()) {
            return false;
        }
        for (const std::string_view name : names) {
            entries_.push_back({TnsNamesEntry::Kind::Alias, std::string(name)});
        }
        return true;
    }

    bool Include() {
        const Token& value = tokens_.Peek();
        if (StartsEntry(value) ||
            (value.kind != Token::Kind::Word && value.kind != Token::Kind::Quoted) ||
            value.text.empty()) {
            return false;
        }
        entries_.push_back({TnsNamesEntry::Kind::Include, std::string(tokens_.Take().text)});
        return true;
    }

    // One or more parenthesised groups, each closed before the next entry
    // begins.
    bool Descriptor() {
        if (tokens_.Peek().kind != Token::Kind::Open) {
            return false;
        }
        std::size_t depth = 0;
        do {
            const Token& token = tokens_.Peek();
            if (token.kind == Token::Kind::End || token.kind == Token::Kind::Unterminated ||
                StartsEntry(token)) {
                return false;
            }
            if (token.kind == Token::Kind::Open) {
                ++depth;
            } else if (token.kind == Token::Kind::Close) {
                --depth;
            }
            tokens_.Take();
        } while (depth > 0 || tokens_.Peek().kind == Token::Kind::Open);
        return true;
    }

    void SkipToNextEntry() {
        while (tokens_.Peek().kind != Token::Kind::End && !StartsEntry(tokens_.Peek())) {
            tokens_.Take();
        }
    }

    Tokens tokens_;
    std::vector<TnsNamesEntry> entries_;
};

}  // namespace

std::vector<TnsNamesEntry> ParseTnsNames(std::string_view text) {
    return Parser(text).Run();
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
