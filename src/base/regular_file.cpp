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

RegularFile::Outcome RegularFile::Read(std::size_t limit, std::string& text) const {
    if (!id_) {
        return Outcome::Unreadable;
    }
    if (Size() > limit) {
        return Outcome::OverLimit;
    }
    text.reserve(Size());
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got == 0) {
            return Outcome::Read;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Outcome::Unreadable;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > limit) {
            return Outcome::OverLimit;
        }
    }
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxSize) {
    std::string text;
    if (RegularFile(path).Read(maxSize, text) != RegularFile::Outcome::Read) {
        return std::nullopt;
    }
    return text;
}

}  // namespace base
