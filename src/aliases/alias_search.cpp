#include "aliases/alias_search.h"

#include <cstdlib>
#include <filesystem>

#include "db/oci_loader.h"

namespace aliases {
namespace {

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::vector<std::string> AliasFileCandidates(const std::string& clientFile) {
    using std::filesystem::path;
    std::vector<std::string> files;
    if (const char* folder = Variable("TNS_ADMIN")) {
        files.push_back((path(folder) / "tnsnames.ora").string());
    }
    if (!clientFile.empty()) {
        files.push_back((path(clientFile).parent_path() / "network/admin/tnsnames.ora").string());
    }
    if (const char* home = Variable("ORACLE_HOME")) {
        files.push_back((path(home) / "network/admin/tnsnames.ora").string());
    }
    if (const char* home = Variable("HOME")) {
        files.push_back((path(home) / ".tnsnames.ora").string());
    }
    return files;
}

AliasList KnownAliases() noexcept {
    try {
        return ReadAliasFiles(AliasFileCandidates(db::OracleClientFile()));
    } catch (...) {
        return {};  // out of memory before any file was read
    }
}

}  // namespace aliases
