#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "aliases/alias_files.h"

namespace aliases {

inline void PrintTo(const SkippedFile& skipped, std::ostream* out) {
    *out << skipped.file << " skipped (" << static_cast<int>(skipped.reason) << ")";
}

namespace testing {

// Each alias and the path of its file, for comparing.
using NamesAndFiles = std::vector<std::pair<std::string, std::string>>;
NamesAndFiles NamesAndFilesOf(const AliasList& list);

}  // namespace testing

namespace testing {

// A folder of one test's own, removed with all it holds.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }
    // Writes the file, and the folders it lies in; gives its path.
    std::string Write(const std::string& relative, std::string_view text) const;

private:
    std::filesystem::path path_;
};

}  // namespace testing
}  // namespace aliases
