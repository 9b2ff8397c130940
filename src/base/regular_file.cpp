#include "base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace base {

PathKind KindOfPath(const std::string& path, Links links) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return PathKind::Nothing;
    }
    if (S_ISLNK(info.st_mode)) {
        if (links == Links::DoNotFollow || ::stat(path.c_str(), &info) != 0) {
            return PathKind::Other;
        }
    }
    return S_ISREG(info.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

RegularFile::RegularFile(const std::string& path) {
    if (KindOfPath(path) != PathKind::RegularFile) {
        return;
    }
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat info {};
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
        id_ = FileId{info.st_dev, info.st_ino};
        size_ = info.st_size;
    }
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::optional<std::string> RegularFile::Read(std::size_t maxSize) const {
    if (!id_ || static_cast<std::size_t>(size_) > maxSize) {
        return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(size_));
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got == 0) {
            return text;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > maxSize) {
            return std::nullopt;
        }
    }
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxSize) {
    return RegularFile(path).Read(maxSize);
}

}  // namespace base
