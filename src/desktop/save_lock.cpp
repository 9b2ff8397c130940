#include "desktop/save_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <algorithm>
#include <cerrno>
#include <thread>

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

// How often a held lock is looked at again.
constexpr std::chrono::milliseconds kRetryInterval(10);
// A lock older than this is taken over even when its process seems alive, as
// QLockFile does by default: the pid has most likely been given to another one.
constexpr std::chrono::seconds kStaleAge(30);
// A lock whose time lies further ahead than clocks drift apart was not made now,
// whatever its process: taken over, or a wrong clock would lose every save.
constexpr std::chrono::minutes kMostAhead(1);
// More than a lock ever holds.
constexpr qsizetype kLargestLock = 4096;

QByteArray HostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        return {};
    }
    return QByteArray(name);
}

QByteArray LockContent() {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QCoreApplication::applicationName().toUtf8() + '\n' + HostName() + '\n';
}

// Whether the lock in fd was left by a process of this host that has gone, is
// older than any save, or says it was taken in the future.
bool LeftBehind(int fd, const struct stat& info) {
    QByteArray content(kLargestLock, Qt::Uninitialized);
    const ssize_t size = read(fd, content.data(), static_cast<size_t>(content.size()));
    content.truncate(std::max<ssize_t>(size, 0));
    const QList<QByteArray> lines = content.split('\n');
    bool isNumber = false;
    const pid_t pid = lines.value(0).toInt(&isNumber);
    const QByteArray host = lines.value(2);
    if (isNumber && pid > 0 && (host.isEmpty() || host == HostName()) && kill(pid, 0) != 0 &&
        errno == ESRCH) {
        return true;
    }
    const auto modified = std::chrono::system_clock::time_point(
        std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec));
    const auto now = std::chrono::system_clock::now();
    return now - modified > kStaleAge || modified - now > kMostAhead;
}

// A live holder keeps its lock under an exclusive flock. Anyone who may read the
// file can hold a shared one, which holds nothing: were it to count, a reader
// would have every save lost. Two takers that both find a lock so read may both
// go on, which loses no more than a save, as a save replaces only the file it
// read.
bool Unheld(int fd) {
    return flock(fd, LOCK_EX | LOCK_NB) == 0 ||
           (errno == EWOULDBLOCK && flock(fd, LOCK_SH | LOCK_NB) == 0);
}

// Removes the lock at path when it is a regular file that nobody holds and
// whose owner has gone. Its owner holds it under flock, so a live one is never
// removed; anything but a regular file is never opened, and never removed.
bool RemoveIfLeftBehind(const QByteArray& path) {
    const int fd =
        open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    struct stat now {};
    const bool removed = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && Unheld(fd) &&
                         LeftBehind(fd, info) && lstat(path.constData(), &now) == 0 &&
                         now.st_dev == info.st_dev && now.st_ino == info.st_ino &&
                         unlink(path.constData()) == 0;
    close(fd);
    return removed;
}

}  // namespace

bool SaveLock::Take(const QString& path, std::chrono::milliseconds wait) {
    const QByteArray name = QFile::encodeName(path);
    const Clock::time_point deadline = Clock::now() + wait;
    bool tookOver = false;
    for (;;) {
        // O_EXCL never follows a link and never opens what is already there.
        const int fd = open(name.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
        if (fd >= 0) {
            QFile file;
            const QByteArray content = LockContent();
            if (flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) &&
                file.write(content) == content.size() && file.flush()) {
                path_ = name;
                fd_ = fd;
                return true;
            }
            unlink(name.constData());
            close(fd);
            return false;
        }
        if (errno != EEXIST) {
            return false;
        }
        // A lock taken over is tried again at once, even when the time is up.
        if (RemoveIfLeftBehind(name) && !tookOver) {
            tookOver = true;
            continue;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(kRetryInterval, deadline - now));
    }
}

// The lock is removed while still held, and only when it is still this one.
SaveLock::~SaveLock() {
    if (fd_ < 0) {
        return;
    }
    struct stat held {};
    struct stat there {};
    if (fstat(fd_, &held) == 0 && lstat(path_.constData(), &there) == 0 &&
        held.st_dev == there.st_dev && held.st_ino == there.st_ino) {
        unlink(path_.constData());
    }
    close(fd_);
}

}  // namespace desktop
