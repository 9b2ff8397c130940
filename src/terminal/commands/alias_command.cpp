#include "terminal/commands/alias_command.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "aliases/alias_files.h"
#include "aliases/alias_search.h"
#include "db/oci_loader.h"
#include "terminal/output/console.h"
#include "terminal/output/exit_status.h"
#include "terminal/output/usage_error.h"
#include "terminal/output/visible_text.h"

namespace terminal {
namespace {

bool AnyFileThere(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) {
            return true;
        }
    }
    return false;
}

// Where the search looked, for a listing that found no file at all: an empty list with
// status 0 would let `keyturn passwd -d "$(keyturn aliases | paste -sd,)"` go on.
void SayWhereItLooked(const std::vector<std::string>& files, Console& console) {
    if (files.empty()) {
        console.err << kErrorPrefix
                    << "no tnsnames.ora file to look in: TNS_ADMIN, ORACLE_HOME and HOME are "
                       "unset and no client library was found\n";
        return;
    }
    console.err << kErrorPrefix << "no tnsnames.ora file found; looked for:\n";
    for (const std::string& file : files) {
        console.err << "  " << VisibleText(file) << "\n";
    }
}

// Why the list lacks what a file holds, after the file's name.
std::string SkipText(aliases::SkipReason reason) {
    using aliases::SkipReason;
    switch (reason) {
        case SkipReason::TooLarge:
            return "skipped: larger than " + std::to_string(aliases::kMaxFileSize >> 20) + " MiB";
        case SkipReason::OverTotalSize:
            return "skipped: the files before it hold " +
                   std::to_string(aliases::kMaxTotalSize >> 20) + " MiB in all";
        case SkipReason::TooDeep:
            return "skipped: included more than " + std::to_string(aliases::kMaxIncludeDepth) +
                   " deep";
        case SkipReason::TooManyFiles:
            return "skipped: more than " + std::to_string(aliases::kMaxFiles) + " files in all";
        case SkipReason::TooManyAliases:
            return "read in part: only the first " + std::to_string(aliases::kMaxAliases) +
                   " aliases are listed, none from here on";
    }
    return "skipped";
}

class AliasesCommand : public Subcommand {
public:
    const char* Name() const override { return "aliases"; }
    const char* Summary() const override {
        return "List the connect aliases of the tnsnames.ora files";
    }

    void Define(CLI::App& command) override {
        command.footer(
            "Looks in $TNS_ADMIN, beside the client library, under $ORACLE_HOME and in "
            "~/.tnsnames.ora; an alias found again counts once. -d takes any alias, listed "
            "or not.");
        command.add_flag("--json", json_,
                         "Write one JSON object per alias, with the file it is in, nothing "
                         "else");
    }

    int Run(Console& console) override {
        // Without a client library the other files are still read, and its absence is
        // no error here: listing contacts no database.
        const std::vector<std::string> files = aliases::AliasFileCandidates(db::OracleClientFile());
        if (!AnyFileThere(files)) {
            SayWhereItLooked(files, console);
            return kFailure;
        }
        const aliases::AliasList found = aliases::ReadAliasFiles(files);
        for (const aliases::Alias& alias : found.aliases) {
            if (json_) {
                const nlohmann::ordered_json object = {{"alias", alias.name},
                                                       {"file", *alias.file}};
                // A path need not be UTF-8; what is not shows as U+FFFD.
                console.out << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                            << "\n";
            } else {
                console.out << VisibleText(alias.name) << "\n";
            }
        }
        // The client would read these files whole, so the list is short of
        // what it resolves: say where.
        for (const aliases::SkippedFile& skipped : found.skipped) {
            console.err << "keyturn: " << VisibleText(skipped.file) << ": "
                        << SkipText(skipped.reason) << "\n";
        }
        return kSuccess;
    }

private:
    bool json_ = false;
};

}  // namespace

std::unique_ptr<Subcommand> MakeAliasesCommand() {
    return std::make_unique<AliasesCommand>();
}

}  // namespace terminal
