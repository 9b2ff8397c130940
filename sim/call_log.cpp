#include "call_log.h"

#include <cstdio>
#include <cstdlib>

#include "ascii_case.h"
#include "sql_lexer.h"

namespace ocisim {

namespace {

std::string escaped(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

std::string hex(oci::ub4 value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", static_cast<unsigned>(value));
    return buffer;
}

}  // namespace

CallLine::CallLine(std::string_view function) : line_(function) {}

CallLine& CallLine::field(std::string_view key, std::string_view value) {
    line_ += ' ';
    line_ += key;
    line_ += '=';
    line_ += value;
    return *this;
}

CallLine& CallLine::quoted(std::string_view key, std::string_view text) {
    return field(key, escaped(text));
}

CallLine& CallLine::number(std::string_view key, long long value) {
    return field(key, std::to_string(value));
}

CallLine& CallLine::masked(std::string_view key) {
    return field(key, "***");
}

void CallLine::write(oci::sword status, std::int32_t code) const {
    const char* path = std::getenv("OCISIM_LOG");
    if (path == nullptr || *path == '\0') {
        return;
    }
    std::string line = line_ + " -> " + status_name(status);
    if (code != 0) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, " ORA-%05d", static_cast<int>(code));
        line += buffer;
    }
    line += '\n';
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fclose(file);
    }
}

std::string mode_name(oci::ub4 mode, FlagNames names) {
    if (mode == oci::OCI_DEFAULT) {
        return "OCI_DEFAULT";
    }
    std::string out;
    for (const auto& [flag, name] : names) {
        if ((mode & flag) == flag) {
            out += out.empty() ? "" : "|";
            out += name;
            mode &= ~flag;
        }
    }
    if (mode != 0) {
        out += out.empty() ? "" : "|";
        out += hex(mode);
    }
    return out;
}

std::string mask_statement(std::string_view text) {
    auto lexed = tokenize(text);
    auto* tokens = std::get_if<Tokens>(&lexed);
    if (tokens == nullptr) {
        // Text that does not lex may still hold a password: keep nothing
        // after the word that would introduce one.
        std::string upper(text);
        for (char& c : upper) {
            c = ascii_upper(c);
        }
        const auto at = upper.find("IDENTIFIED");
        wipe(upper);
        return at == std::string::npos ? std::string(text)
                                       : std::string(text.substr(0, at + 10)) + " ***";
    }
    // Copy around the secrets rather than over them, so no copy of the
    // password is left behind in a freed buffer.
    std::string out;
    std::size_t copied = 0;
    for (std::size_t i = 2; i < tokens->size(); ++i) {
        const Token& secret = (*tokens)[i];
        if ((*tokens)[i - 2].is_word("IDENTIFIED") && (*tokens)[i - 1].is_word("BY") &&
            !secret.is_word("VALUES")) {
            out.append(text.substr(copied, secret.begin - copied));
            out += secret.kind == Token::Kind::quoted_name ? "\"***\"" : "***";
            copied = secret.end;
        }
    }
    out.append(text.substr(copied));
    wipe(*tokens);
    return out;
}

std::string status_name(oci::sword status) {
    switch (status) {
        case oci::OCI_SUCCESS:
            return "OCI_SUCCESS";
        case oci::OCI_SUCCESS_WITH_INFO:
            return "OCI_SUCCESS_WITH_INFO";
        case oci::OCI_NO_DATA:
            return "OCI_NO_DATA";
        case oci::OCI_ERROR:
            return "OCI_ERROR";
        case oci::OCI_INVALID_HANDLE:
            return "OCI_INVALID_HANDLE";
        case oci::OCI_NEED_DATA:
            return "OCI_NEED_DATA";
        case oci::OCI_STILL_EXECUTING:
            return "OCI_STILL_EXECUTING";
        default:
            return std::to_string(status);
    }
}

}  // namespace ocisim
