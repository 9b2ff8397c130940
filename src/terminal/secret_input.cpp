#include "terminal/secret_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "account/secret_text.h"
#include "terminal/echo_off.h"
#include "terminal/usage_error.h"

namespace terminal {
namespace {

enum class LineRead { Line, Ended, Failed };

// Reads up to a line feed, which is not kept. One byte at a time, so that no buffer but
// `into` ever holds the password and nothing past the line is taken from the input. A
// last line without a line feed still counts.
LineRead ReadLine(int input, std::string& into, int& error) {
    account::WipeText(into);
    into.reserve(64);
    char byte = 0;
    const account::ScopedWipe wipeByte(&byte, sizeof byte);
    bool any = false;
    for (;;) {
        const ssize_t got = read(input, &byte, 1);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return LineRead::Failed;
        }
        if (got == 0) {
            return any ? LineRead::Line : LineRead::Ended;
        }
        if (byte == '\n') {
            return LineRead::Line;
        }
        account::AppendSecret(into, std::string_view(&byte, 1));
        any = true;
    }
}

void WriteAll(int output, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(output, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            (void)close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool ReadFromStdin(const std::vector<Prompt>& prompts, Console& console, Secrets& secrets) {
    for (std::size_t i = 0; i < prompts.size(); ++i) {
        LineRead read;
        int error = 0;
        {
            // A person typing them there should not see them either.
            const EchoOff quiet(console.input);
            read = ReadLine(console.input, secrets.*prompts[i].slot, error);
        }
        if (read == LineRead::Failed) {
            console.err << kErrorPrefix << "cannot read standard input: " << std::strerror(error)
                        << "\n";
            return false;
        }
        if (read == LineRead::Ended) {
            console.err << kErrorPrefix << "standard input ended before the " << prompts[i].name
                        << " (line " << i + 1 << " of " << prompts.size() << ")\n";
            return false;
        }
    }
    return true;
}

bool ReadFromTerminal(const std::vector<Prompt>& prompts, Console& console, Secrets& secrets) {
    const Descriptor terminal(open(console.terminalPath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (terminal.get() < 0) {
        console.err << kErrorPrefix << "no terminal to ask for the passwords on ("
                    << std::strerror(errno)
                    << "); give them one a line on standard input with --passwords-from-stdin\n";
        return false;
    }
    for (const Prompt& prompt : prompts) {
        LineRead read;
        int error = 0;
        {
            const EchoOff quiet(terminal.get());
            WriteAll(terminal.get(), prompt.text);
            read = ReadLine(terminal.get(), secrets.*prompt.slot, error);
        }
        // The Enter that ended the typing was not echoed.
        WriteAll(terminal.get(), "\n");
        if (read == LineRead::Failed) {
            console.err << kErrorPrefix << "cannot read the terminal: " << std::strerror(error)
                        << "\n";
            return false;
        }
        if (read == LineRead::Ended) {
            console.err << kErrorPrefix << "the input ended before the " << prompt.name << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace

bool ReadSecrets(const std::vector<Prompt>& prompts, bool fromStdin, Console& console,
                 Secrets& secrets) {
    if (prompts.empty()) {
        return true;
    }
    return fromStdin ? ReadFromStdin(prompts, console, secrets)
                     : ReadFromTerminal(prompts, console, secrets);
}

}  // namespace terminal
