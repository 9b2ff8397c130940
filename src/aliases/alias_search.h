#pragma once

#include <string>
#include <vector>

#include "aliases/alias_files.h"

namespace aliases {

// The tnsnames.ora files looked in, in this order: the one in the folder
// TNS_ADMIN names; network/admin/tnsnames.ora beside the client library
// `clientFile` (where Instant Client keeps it) and under ORACLE_HOME; then the
// user's own ~/.tnsnames.ora. Unset or empty variables add nothing.
std::vector<std::string> AliasFileCandidates(const std::string& clientFile);

// The aliases of those files, beside the client library `clientFile`.
AliasList KnownAliases(const std::string& clientFile) noexcept;

}  // namespace aliases
