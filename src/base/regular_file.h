#pragma once

#include <sys/types.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

namespace base {

// What a path names, found out without opening it: opening a FIFO for reading waits for
// a writer, and opening some devices does something.
enum class PathKind {
    Nothing,      // nothing there, or a folder on the way is missing
    RegularFile,  // a regular file, or a symbolic link that ends at one
    Other,        // a folder, FIFO, socket or device, or a link that ends at one or nowhere
};

enum class Links { Follow, DoNotFollow };

// With Links::DoNotFollow a symbolic link itself counts as Other.
PathKind KindOfPath(const std::string& path, Links links = Links::Follow);

// Which file a path reached, so that a file reached again by another path is known.
struct FileId {
    dev_t device;
    ino_t inode;

    bool operator==(const FileId&) const = default;
};

inline constexpr std::size_t kNoSizeLimit = std::numeric_limits<std::size_t>::max();

// A path opened for reading only when it names a regular file. The path is looked at
// before it is opened, and the open file again, without blocking: a FIFO or device put
// there in between opens at once and is turned away before anything is read.
class RegularFile {
public:
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // The file's identity; none when the path names no regular file.
    const std::optional<FileId>& Id() const { return id_; }
    // Its size when it was opened.
    std::size_t Size() const { return static_cast<std::size_t>(size_); }

    enum class Outcome { Read, Unreadable, OverLimit };

    // The whole file into `text`, unless it is no regular file, cannot be read, or
    // grows past `limit` bytes, even while it is being read.
    Outcome Read(std::size_t limit, std::string& text) const;

private:
    int fd_ = -1;
    std::optional<FileId> id_;
    off_t size_ = 0;
};

// The whole content of the path when it names a regular file of at most `maxSize`
// bytes; nothing for anything else, and never a wait.
std::optional<std::string> ReadRegularFile(const std::string& path,
                                           std::size_t maxSize = kNoSizeLimit);

}  // namespace base
