#include "aliases/easy_connect.h"

#include <cstddef>

#include "base/ascii.h"

namespace aliases {
namespace {

bool IsLetterOrDigit(char c) {
    return base::IsAsciiLetter(c) || base::IsAsciiDigit(c);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsNameCharacter(char c) {
    return IsLetterOrDigit(c) || c == '.' || c == '_' || c == '-' || c == '$';
}

// Reads the connect string from the front, each step taking what it accepts.
class EasyConnect {
public:
    explicit EasyConnect(std::string_view text) : rest_(text) {}

    bool Valid() {
        Scheme();
        if (!Address()) {
            return false;
        }
        while (Take(',')) {
            if (!Address()) {
                return false;
            }
        }
        if (Take('/')) {
            Name();
            if (Take(':') && !Name()) {
                return false;
            }
            if (Take('/') && !Name()) {
                return false;
            }
        }
        if (Take('?')) {
            return Parameters();
        }
        return rest_.empty();
    }

private:
    void Scheme() {
        for (const std::string_view scheme : {"TCPS://", "TCP://", "//"}) {
            if (base::EqualIgnoringAsciiCase(rest_.substr(0, scheme.size()), scheme)) {
                rest_.remove_prefix(scheme.size());
                return;
            }
        }
    }

    bool Address() {
        if (!Host()) {
            return false;
        }
        return !Take(':') || Run(IsDigit);
    }

    bool Host() {
        if (!Take('[')) {
            return Name();
        }
        if (!Run([](char c) { return IsHexDigit(c) || c == ':' || c == '.'; })) {
            return false;
        }
        return Take(']');
    }

    bool Name() { return Run(IsNameCharacter); }

    // name=value pairs joined by &, each side a run of what a URL query holds
    // apart from its separators.
    bool Parameters() {
        const auto isPart = [](char c) { return c > ' ' && c != '&' && c != '=' && c != '\x7f'; };
        do {
            if (!Run(isPart) || !Take('=') || !Run(isPart)) {
                return false;
            }
        } while (Take('&'));
        return rest_.empty();
    }

    bool Take(char c) {
        if (rest_.empty() || rest_.front() != c) {
            return false;
        }
        rest_.remove_prefix(1);
        return true;
    }

    // One or more characters that `accepts`.
    template <typename Accepts>
    bool Run(Accepts accepts) {
        std::size_t length = 0;
        while (length < rest_.size() && accepts(rest_[length])) {
            ++length;
        }
        rest_.remove_prefix(length);
        return length > 0;
    }

    std::string_view rest_;
};

}  // namespace

bool IsEasyConnect(std::string_view text) {
    return EasyConnect(text).Valid();
}

}  // namespace aliases
