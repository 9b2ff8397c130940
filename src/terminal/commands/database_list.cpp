#include "terminal/commands/database_list.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace terminal {
namespace {

std::string Trimmed(const std::string& text) {
    const std::string::size_type first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void DefineDatabaseOption(CLI::App& command, std::vector<std::string>& lists) {
    command
        .add_option("-d,--database", lists,
                    "A database's connect alias; several by repeating -d or by commas. "
                    "None: the client's default database")
        // One alias list per -d: the user name after it is not another alias.
        ->allow_extra_args(false)
        ->type_name("ALIAS");
}

std::optional<UsageError> ReadDatabaseList(const std::vector<std::string>& options,
                                           std::vector<std::string>& aliases) {
    aliases.clear();
    for (const std::string& list : options) {
        std::string::size_type start = 0;
        for (;;) {
            const std::string::size_type comma = list.find(',', start);
            const std::string alias = Trimmed(list.substr(start, comma - start));
            if (!alias.empty() &&
                std::find(aliases.begin(), aliases.end(), alias) == aliases.end()) {
                aliases.push_back(alias);
            }
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    if (!options.empty() && aliases.empty()) {
        return UsageError{"-d names no database; leave -d out for the client's default one"};
    }
    return std::nullopt;
}

}  // namespace terminal
