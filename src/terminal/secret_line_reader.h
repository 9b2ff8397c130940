#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace terminal {

// Reads passwords one a line from a terminal or standard input, a buffer at a time. The
// buffer's pages are locked and each line's bytes wiped from it once taken; what is left
// in it is wiped when the reader goes, and given back to an input that can seek, so that
// a later reader of a file finds it where the passwords end.
class SecretLineReader {
public:
    // The longest line taken, far beyond any password, so that an endless input such as
    // /dev/zero is refused after a page and not kept.
    static constexpr std::size_t kMaxLine = 4096;

    enum class Result { Line, Ended, TooLong, HoldsNul, Failed };

    // With `stripCarriageReturn`, one CR before a line feed, or at the end of the input, is
    // not part of the line, as a file written on Windows ends its lines with CR LF.
    SecretLineReader(int input, bool stripCarriageReturn);
    ~SecretLineReader();
    SecretLineReader(const SecretLineReader&) = delete;
    SecretLineReader& operator=(const SecretLineReader&) = delete;

    // Reads up to a line feed, which is not kept, into `into`, wiped first. A last line
    // without a line feed still counts; one that holds a NUL byte does not. Anything but
    // a line leaves `into` empty.
    Result Read(std::string& into);
    // The errno of a failed read.
    int Error() const { return error_; }

private:
    void DropCarriageReturn(std::string& line) const;
    bool Fill();

    int input_;
    bool stripCarriageReturn_;
    std::array<char, 1024> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    int error_ = 0;
};

}  // namespace terminal
