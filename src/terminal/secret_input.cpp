#include "terminal/secret_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "terminal/echo_off.h"
#include "terminal/secret_line_reader.h"
#include "terminal/usage_error.h"

namespace terminal {
namespace {

using Result = SecretLineReader::Result;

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

// Says on the console's errors why the `name` was not read from `input`, such as
// "standard input", with `position` saying where in it; false when it was read.
bool SaidWhyNotRead(Result read, const SecretLineReader& reader, const char* input,
                    const std::string& name, const std::string& position, Console& console) {
    switch (read) {
        case Result::Line:
            return false;
        case Result::Failed:
            console.err << kErrorPrefix << "cannot read " << input << ": "
                        << std::strerror(reader.Error()) << "\n";
            break;
        case Result::Ended:
            console.err << kErrorPrefix << input << " ended before the " << name << position
                        << "\n";
            break;
        case Result::TooLong:
            console.err << kErrorPrefix << "the " << name << position << " is longer than "
                        << SecretLineReader::kMaxLine << " bytes\n";
            break;
        case Result::HoldsNul:
            console.err << kErrorPrefix << "the " << name << position << " holds a NUL byte\n";
            break;
    }
    return true;
}

bool ReadFromStdin(const std::vector<Prompt>& prompts, Console& console, Secrets& secrets) {
    SecretLineReader reader(console.input, true);
    for (std::size_t i = 0; i < prompts.size(); ++i) {
        Result read;
        {
            // A person typing them there should not see them either.
            const EchoOff quiet(console.input);
            read = reader.Read(secrets.*prompts[i].slot);
        }
        const std::string position =
            " (line " + std::to_string(i + 1) + " of " + std::to_string(prompts.size()) + ")";
        if (SaidWhyNotRead(read, reader, "standard input", prompts[i].name, position, console)) {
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
    SecretLineReader reader(terminal.get(), false);
    for (const Prompt& prompt : prompts) {
        Result read;
        {
            const EchoOff quiet(terminal.get(), prompt.text);
            WriteAll(terminal.get(), prompt.text);
            read = reader.Read(secrets.*prompt.slot);
        }
        // The Enter that ended the typing was not echoed.
        WriteAll(terminal.get(), "\n");
        if (SaidWhyNotRead(read, reader, "the terminal", prompt.name, "", console)) {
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
