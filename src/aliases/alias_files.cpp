#include "aliases/alias_files.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "aliases/tnsnames_parser.h"
#include "base/ascii.h"
#include "base/regular_file.h"

namespace aliases {
namespace {

// Two spellings of one alias, which the client takes for the same, hash and
// compare alike.
struct KeyHash {
    std::size_t operator()(std::string_view name) const {
        std::size_t hash = 14695981039346656037ULL;
        for (const char c : name) {
            hash = (hash ^ static_cast<unsigned char>(base::AsciiUpper(c))) * 1099511628211ULL;
        }
        return hash;
    }
};

struct SameKey {
    bool operator()(std::string_view a, std::string_view b) const {
        return base::EqualIgnoringAsciiCase(a, b);
    }
};

class AliasReader {
public:
    void ReadFile(const std::string& path, int depth) {
        if (Full()) {
            return;
        }
        const base::RegularFile file(path);
        const std::optional<base::FileId>& id = file.Id();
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
            case base::RegularFile::Outcome::Unreadable:
                return;
            case base::RegularFile::Outcome::OverLimit:
                return Skip(path, file.Size() > kMaxFileSize || text.size() > kMaxFileSize
                                      ? SkipReason::TooLarge
                                      : SkipReason::OverTotalSize);
            case base::RegularFile::Outcome::Read:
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

    std::vector<base::FileId> readFiles_;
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
