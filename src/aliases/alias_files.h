#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace aliases {

// A connect alias and the file it was found in, which all the aliases of one
// file share: a long path is held once, however many names the file gives.
struct Alias {
    std::string name;  // as written
    std::shared_ptr<const std::string> file;
};

// Why a file was not read, or not read to its end.
enum class SkipReason {
    TooLarge,        // over kMaxFileSize
    OverTotalSize,   // the files before it used up kMaxTotalSize
    TooDeep,         // included more than kMaxIncludeDepth deep
    TooManyFiles,    // after kMaxFiles others
    TooManyAliases,  // kMaxAliases were found: the rest is left out
};

struct SkippedFile {
    std::string file;
    SkipReason reason;

    bool operator==(const SkippedFile&) const = default;
};

struct AliasList {
    std::vector<Alias> aliases;
    // Files the client would read that were passed over here, for a front
    // end to name; a file that is missing, unreadable or no regular file is
    // none of them, as the client cannot read it either.
    std::vector<SkippedFile> skipped;
};

// Larger files are passed over whole: a cut one could name a different
// include. The largest files in the wild hold some tens of thousands of
// entries in a few MiB.
inline constexpr std::size_t kMaxFileSize = std::size_t{32} * 1024 * 1024;
// What one search reads in all, and the aliases it keeps: they bound the time
// and the memory of a search over many large files.
inline constexpr std::size_t kMaxTotalSize = std::size_t{64} * 1024 * 1024;
inline constexpr std::size_t kMaxAliases = 500'000;
// How deep IFILE includes nest, and how many files one search reads at most.
inline constexpr int kMaxIncludeDepth = 8;
inline constexpr std::size_t kMaxFiles = 64;

// The aliases of the given tnsnames.ora files and the files they include, in
// reading order: each include is read where it stands. An alias found again,
// in any case, counts once, and the first one wins. Only regular files are
// read, each at most once; a missing, unreadable or damaged file gives what
// can be read of it, or nothing. Never throws: out of memory it gives what it
// had found.
AliasList ReadAliasFiles(const std::vector<std::string>& files) noexcept;

}  // namespace aliases
