#include "aliases/alias_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "aliases/ascii_case.h"
#include "aliases/tnsnames_parser.h"

namespace aliases {
namespace {

struct FileId {
    dev_t device;
    ino_t inode;

    bool operator==(const FileId&) const = default;
};

// An open file that is a regular one. Opening without blocking means a FIFO
// or a device put where the file should be never holds the reader up; fstat
// then turns it away before anything is read.
class RegularFile {
public:
    explicit RegularFile(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {
        struct stat info {};
        if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
            id_ = FileId{info.st_dev, info.st_ino};
            size_ = info.st_size;
        }
    }
    ~RegularFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    const std::optional<FileId>& Id() const { return id_; }
    std::size_t Size() const { return static_cast<std::size_t>(size_); }

    enum class Outcome { Read, Unreadable, OverLimit };

    // The whole file into `text`, unless it cannot be read or outgrows
    // `limit`, even while it is being read.
    Outcome Read(std::size_t limit, std::string& text) const {
        if (!id_) {
            return Outcome::Unreadable;
        }
        if (Size() > limit) {
            return Outcome::OverLimit;
        }
        text.reserve(Size());
        char buffer[16384];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got == 0) {
                return Outcome::Read;
            }
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return Outcome::Unreadable;
            }
            text.append(buffer, static_cast<std::size_t>(got));
            if (text.size() > limit) {
                return Outcome::OverLimit;
            }
        }
    }

private:
    int fd_;
    std::optional<FileId> id_;
    off_t size_ = 0;
};

// Two spellings of one alias, which the client takes for the same, hash and
// compare alike.
struct KeyHash {
    std::size_t operator()(std::string_view name) const {
        std::size_t hash = 14695981039346656037ULL;
        for (const char c : name) {
            hash = (hash ^ static_cast<unsigned char>(AsciiUpper(c))) * 1099511628211ULL;
        }
        return hash;
    }
};

struct SameKey {
    bool operator()(std::string_view a, std::string_view b) const {
        return EqualIgnoringAsciiCase(a, b);
    }
};

class AliasReader {
public:
    void ReadFile(const std::string& path, int depth) {
        if (Full()) {
            return;
        }
        const RegularFile file(path);
        const std::optional<FileId>& id = file.Id();
        // A file reached again, through an include or another search
        // folder, was read the first time: this also ends include loops.
        if (!id || std::find(readFiles_.begin(), readFiles_.end(), *id) != readFiles_.end()) {
            return;
        }
        if (depth > kMaxIncludeDepth) {
            return Skip(path, SkipReason::TooDeep);
        }
        if (readFiles_.size() >= kMaxFiles) {
            return Skip(path, SkipReason::TooManyFiles);
        }
        readFiles_.push_back(*id);
        const std::size_t limit = std::min(kMaxFileSize, kMaxTotalSize - totalSize_);
        std::string text;
        switch (file.Read(limit, text)) {
            case RegularFile::Outcome::Unreadable:
                return;
            case RegularFile::Outcome::OverLimit:
                return Skip(path, file.Size() > kMaxFileSize || text.size() > kMaxFileSize
                                      ? SkipReason::TooLarge
                                      : SkipReason::OverTotalSize);
            case RegularFile::Outcome::Read:
                break;
        }
        totalSize_ += text.size();
        const auto shared = std::make_shared<const std::string>(path);
        ReadTnsNames(text, [&](TnsNamesEntry::Kind kind, std::string_view entry) {
            if (kind == TnsNamesEntry::Kind::Include) {
                ReadFile(IncludedPath(path, entry), depth + 1);
                return !Full();
            }
            if (aliases_.size() < kMaxAliases) {
                // Kept, and forgotten again when the name was found before.
                if (!names_.insert(aliases_.emplace_back(Alias{std::string(entry), shared}).name)
                         .second) {
                    aliases_.pop_back();
                }
                return true;
            }
            if (names_.find(entry) != names_.end()) {
                return true;  // an alias already kept is no loss
            }
            Skip(path, SkipReason::TooManyAliases);
            full_ = true;
            return false;
        });
    }

    AliasList TakeAliases() {
        names_.clear();
        return {
            {std::make_move_iterator(aliases_.begin()), std::make_move_iterator(aliases_.end())},
            std::move(skipped_)};
    }

private:
    // Once kMaxAliases are kept and one more is found, the search ends.
    bool Full() const { return full_; }

    void Skip(const std::string& path, SkipReason reason) { skipped_.push_back({path, reason}); }

    // A relative include is relative to the file that names it.
    static std::string IncludedPath(const std::string& including, std::string_view included) {
        return (std::filesystem::path(including).parent_path() / included).string();
    }

    std::vector<FileId> readFiles_;
    std::size_t totalSize_ = 0;
    bool full_ = false;
    // The names kept, each seen through its alias: a deque never moves what
    // it holds, so the views stay valid and no name is held twice.
    std::deque<Alias> aliases_;
    std::unordered_set<std::string_view, KeyHash, SameKey> names_;
    std::vector<SkippedFile> skipped_;
};

}  // namespace

AliasList ReadAliasFiles(const std::vector<std::string>& files) noexcept {
    AliasReader reader;
    try {
        for (const std::string& file : files) {
            reader.ReadFile(file, 0);
        }
    } catch (...) {
        // Out of memory: what was found so far still helps.
    }
    try {
        return reader.TakeAliases();
    } catch (...) {
        return {};
    }
}

}  // namespace aliases
