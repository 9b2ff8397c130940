#include "terminal/secret_line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "account/secret_text.h"

namespace terminal {

SecretLineReader::SecretLineReader(int input, bool stripCarriageReturn)
    : input_(input), stripCarriageReturn_(stripCarriageReturn) {
    account::LockPages(buffer_.data(), buffer_.size());
}

SecretLineReader::~SecretLineReader() {
    if (end_ > begin_) {
        // Fails on a pipe or a terminal, which cannot take it back.
        (void)lseek(input_, -static_cast<off_t>(end_ - begin_), SEEK_CUR);
    }
    account::WipeBytes(buffer_.data(), buffer_.size());
}

SecretLineReader::Result SecretLineReader::Read(std::string& into) {
    account::WipeText(into);
    // Room for the longest line, so that the text never moves to a buffer not locked.
    into.reserve(kMaxLine + 1);
    account::LockPages(into);
    bool any = false;
    // A NUL would end the password early wherever it is taken as a C string; a line too
    // long is refused as that first.
    bool holdsNul = false;
    const auto finish = [&] {
        if (holdsNul) {
            account::WipeText(into);
            return Result::HoldsNul;
        }
        DropCarriageReturn(into);
        return Result::Line;
    };
    for (;;) {
        if (begin_ == end_ && !Fill()) {
            if (error_ != 0) {
                account::WipeText(into);
                return Result::Failed;
            }
            return any ? finish() : Result::Ended;
        }
        char* const start = buffer_.data() + begin_;
        const std::size_t available = end_ - begin_;
        char* const lineFeed = static_cast<char*>(std::memchr(start, '\n', available));
        const std::size_t taken =
            lineFeed == nullptr ? available : static_cast<std::size_t>(lineFeed - start);
        if (into.size() + taken > kMaxLine) {
            account::WipeText(into);
            account::WipeBytes(buffer_.data(), buffer_.size());
            begin_ = end_ = 0;
            return Result::TooLong;
        }
        holdsNul = holdsNul || std::memchr(start, '\0', taken) != nullptr;
        account::AppendSecret(into, std::string_view(start, taken));
        any = true;
        const std::size_t consumed = lineFeed == nullptr ? taken : taken + 1;
        account::WipeBytes(start, consumed);
        begin_ += consumed;
        if (lineFeed != nullptr) {
            return finish();
        }
    }
}

void SecretLineReader::DropCarriageReturn(std::string& line) const {
    if (stripCarriageReturn_ && !line.empty() && line.back() == '\r') {
        line.back() = '\0';
        line.pop_back();
    }
}

bool SecretLineReader::Fill() {
    begin_ = end_ = 0;
    for (;;) {
        const ssize_t got = read(input_, buffer_.data(), buffer_.size());
        if (got > 0) {
            end_ = static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0) {
            return false;
        }
        if (errno != EINTR) {
            error_ = errno;
            return false;
        }
    }
}

}  // namespace terminal
