#include "aliases/alias_files.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <unordered_set>
#include <utility>

#include "aliases/tnsnames_parser.h"
#include "base/regular_file.h"

namespace aliases {
namespace {

class AliasReader {
public:
    void ReadFile(const std::string& path, int depth) {
        if (depth > kMaxIncludeDepth || readFiles_.size() >= kMaxFiles) {
            return;
        }
        const base::RegularFile file(path);
        const std::optional<base::FileId>& id = file.Id();
        // A file reached again, through an include or another search
        // folder, was read the first time: this also ends include loops.
        if (!id || std::find(readFiles_.begin(), readFiles_.end(), *id) != readFiles_.end()) {
            return;
        }
        readFiles_.push_back(*id);
        const std::optional<std::string> text = file.Read(kMaxFileSize);
        if (!text) {
            return;
        }
        for (TnsNamesEntry& entry : ParseTnsNames(*text)) {
            if (entry.kind == TnsNamesEntry::Kind::Include) {
                ReadFile(IncludedPath(path, entry.text), depth + 1);
            } else if (names_.insert(AliasKey(entry.text)).second) {
                aliases_.push_back({std::move(entry.text), path});
            }
        }
    }

    std::vector<Alias> TakeAliases() { return std::move(aliases_); }

private:
    // A relative include is relative to the file that names it.
    static std::string IncludedPath(const std::string& including, const std::string& included) {
        return (std::filesystem::path(including).parent_path() / included).string();
    }

    std::vector<base::FileId> readFiles_;
    std::unordered_set<std::string> names_;
    std::vector<Alias> aliases_;
};

}  // namespace

std::vector<Alias> ReadAliasFiles(const std::vector<std::string>& files) noexcept {
    AliasReader reader;
    try {
        for (const std::string& file : files) {
            reader.ReadFile(file, 0);
        }
    } catch (...) {
        // Out of memory: what was found so far still helps.
    }
    return reader.TakeAliases();
}

}  // namespace aliases
