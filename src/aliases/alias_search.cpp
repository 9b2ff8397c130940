#include "aliases/alias_search.h"

#include <filesystem>

#include "base/environment.h"

namespace aliases {

using base::NonEmptyVariable;

std::vector<std::string> AliasFileCandidates(const std::string& clientFile) {
    using std::filesystem::path;
    std::vector<std::string> files;
    if (const char* folder = NonEmptyVariable("TNS_ADMIN")) {
        files.push_back((path(folder) / "tnsnames.ora").string());
    }
    if (!clientFile.empty()) {
        files.push_back((path(clientFile).parent_path() / "network/admin/tnsnames.ora").string());
    }
    if (const char* home = NonEmptyVariable("ORACLE_HOME")) {
        files.push_back((path(home) / "network/admin/tnsnames.ora").string());
    }
    if (const char* home = NonEmptyVariable("HOME")) {
        files.push_back((path(home) / ".tnsnames.ora").string());
    }
    return files;
}

AliasList KnownAliases(const std::string& clientFile) noexcept {
    try {
        return ReadAliasFiles(AliasFileCandidates(clientFile));
    } catch (...) {
        return {};  // out of memory before any file was read
    }
}

}  // namespace aliases
