#include "misbehaviour.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

namespace ocimisbehave {
namespace {

using nlohmann::json;

// A blocked process of a test that died is gone by then, rather than holding a
// machine's processes and a password's pages for good.
constexpr std::chrono::minutes kLongestBlock{10};

std::string Upper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return upper;
}

template <class Value>
Value Named(const json& rule, const char* field, const std::map<std::string, Value>& names,
            Value byDefault) {
    if (!rule.contains(field)) {
        return byDefault;
    }
    const auto found = names.find(rule.at(field).get<std::string>());
    if (found == names.end()) {
        throw std::invalid_argument(std::string("unknown \"") + field +
                                    "\": " + rule.at(field).dump());
    }
    return found->second;
}

Misbehaviour Parsed(const json& rule) {
    Misbehaviour parsed;
    parsed.at = Named<Moment>(rule, "at", {{"attach", Moment::Attach}, {"change", Moment::Change}},
                              Moment::Attach);
    parsed.act = Named<Act>(rule, "do",
                            {{"sleep", Act::Sleep},
                             {"block", Act::Block},
                             {"close", Act::Close},
                             {"fork", Act::Fork},
                             {"write", Act::Write}},
                            Act::Sleep);
    parsed.then = Named<Then>(rule, "then",
                              {{"go_on", Then::GoOn}, {"exit", Then::Exit}, {"block", Then::Block}},
                              Then::GoOn);
    parsed.seconds = rule.value("seconds", 0.0);
    parsed.mark = rule.value("mark", "");
    for (const json& piece : rule.value("write", json::array())) {
        parsed.bytes.push_back(
            {piece.at("text").get<std::string>(), piece.value("times", std::uint64_t{1})});
    }
    return parsed;
}

// The rules, keyed by upper-case alias; read once, as each process serves one database.
const std::map<std::string, Misbehaviour>& Rules() {
    static const std::map<std::string, Misbehaviour> rules = [] {
        std::map<std::string, Misbehaviour> read;
        const char* text = std::getenv("OCIMISBEHAVE");
        if (text == nullptr || *text == '\0') {
            return read;
        }
        try {
            const json parsed = json::parse(text);
            for (const auto& [alias, rule] : parsed.items()) {
                read.emplace(Upper(alias), Parsed(rule));
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "ocimisbehave: OCIMISBEHAVE: %s\n", error.what());
            std::_Exit(70);
        }
        return read;
    }();
    return rules;
}

void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

[[noreturn]] void Block() {
    std::this_thread::sleep_for(kLongestBlock);
    std::_Exit(75);
}

// Written beside the mark and renamed onto it, so a test never reads half a number.
void Mark(const std::string& path) {
    if (path.empty()) {
        return;
    }
    const std::string line = std::to_string(::getpid()) + "\n";
    const std::string written = path + ".part";
    const int file = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0 || ::write(file, line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
        ::close(file) != 0 || ::rename(written.c_str(), path.c_str()) != 0) {
        std::perror("ocimisbehave: the mark could not be written");
        std::_Exit(71);
    }
}

std::vector<int> InheritedPipes() {
    std::vector<int> pipes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        struct stat about {};
        if (fd > 2 && ::fstat(fd, &about) == 0 && S_ISFIFO(about.st_mode)) {
            pipes.push_back(fd);
        }
    }
    return pipes;
}

// False once the reader has gone, as a parent that gives up on this child does.
bool WriteWhole(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool WriteRepeated(int fd, const Bytes& bytes) {
    if (bytes.text.empty()) {
        return true;
    }
    const std::uint64_t perChunk = std::max<std::uint64_t>(1, (64 << 10) / bytes.text.size());
    std::string chunk;
    for (std::uint64_t i = 0; i < std::min(perChunk, bytes.times); ++i) {
        chunk += bytes.text;
    }
    for (std::uint64_t left = bytes.times; left > 0;) {
        const std::uint64_t now = std::min(left, perChunk);
        if (!WriteWhole(fd, std::string_view(chunk).substr(0, now * bytes.text.size()))) {
            return false;
        }
        left -= now;
    }
    return true;
}

void WriteEverywhere(const std::vector<Bytes>& bytes) {
    for (const int fd : InheritedPipes()) {
        for (const Bytes& piece : bytes) {
            if (!WriteRepeated(fd, piece)) {
                break;
            }
        }
    }
}

}  // namespace

std::optional<Misbehaviour> MisbehaviourFor(std::string_view alias, Moment at) {
    const auto& rules = Rules();
    const auto found = rules.find(Upper(alias));
    if (found == rules.end() || found->second.at != at) {
        return std::nullopt;
    }
    return found->second;
}

void Misbehave(const Misbehaviour& misbehaviour) {
    Mark(misbehaviour.mark);
    switch (misbehaviour.act) {
        case Act::Sleep:
            Sleep(misbehaviour.seconds);
            break;
        case Act::Block:
            Block();
        case Act::Close:
            ::close_range(3, ~0U, 0);
            break;
        case Act::Fork:
            if (::fork() == 0) {
                Sleep(misbehaviour.seconds);
                std::_Exit(0);
            }
            break;
        case Act::Write:
            WriteEverywhere(misbehaviour.bytes);
            break;
    }
    switch (misbehaviour.then) {
        case Then::GoOn:
            return;
        case Then::Exit:
            // As a child that ran to its end, so that only what it said is wrong.
            std::_Exit(0);
        case Then::Block:
            Block();
    }
}

}  // namespace ocimisbehave
