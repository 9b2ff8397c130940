#include "desktop/save_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <chrono>
#include <ctime>
#include <functional>

namespace {

using namespace std::chrono_literals;

// The lock is QLockFile's, so that a save and another program's QSettings on the
// same file keep out of each other's way, in both directions.
TEST(SaveLock, KeepsQLockFileOutAndIsKeptOutByIt) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("zel.conf.lock"));
    {
        desktop::SaveLock lock;
        ASSERT_TRUE(lock.Take(path, 0ms));
        QLockFile other(path);
        EXPECT_FALSE(other.tryLock(50));
        desktop::SaveLock second;
        EXPECT_FALSE(second.Take(path, 50ms));
    }
    EXPECT_FALSE(QFileInfo::exists(path));

    QLockFile other(path);
    ASSERT_TRUE(other.tryLock(0));
    desktop::SaveLock lock;
    EXPECT_FALSE(lock.Take(path, 50ms));
    other.unlock();
    EXPECT_TRUE(lock.Take(path, 0ms));
}

TEST(SaveLock, TakesOverALockLeftByAProcessThatHasGone) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("zel.conf.lock"));
    QFile left(path);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("2147483647\nzel\n\n");
    left.close();
    desktop::SaveLock lock;
    EXPECT_TRUE(lock.Take(path, 0ms));
}

QByteArray HostName() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

// A lock left at path by pid on host, its time that far from now.
void LeaveLock(const QString& path, qint64 pid, const QByteArray& host,
               std::chrono::seconds fromNow) {
    QFile left(path);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly | QIODevice::Truncate));
    left.write(QByteArray::number(pid) + "\nzel\n" + host + "\n");
    left.close();
    const struct timespec when { time(nullptr) + fromNow.count(), 0 };
    const struct timespec times[2] = {when, when};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// A lock whose process lives, here or on another host, is waited for; one
// whose time lies more than a minute ahead is taken over whoever made it.
TEST(SaveLock, TakesOverALockFromTheFutureWhoeverMadeIt) {
    const struct {
        const char* name;
        QByteArray host;
        std::chrono::seconds fromNow;
        bool takenOver;
    } rows[] = {
        {"live, now", HostName(), 0s, false},
        {"live, half a minute ahead", HostName(), 30s, false},
        {"live, ten minutes ahead", HostName(), 600s, true},
        {"another host, now", "elsewhere.example", 0s, false},
        {"another host, a day ahead", "elsewhere.example", 86400s, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("zel.conf.lock"));
        LeaveLock(path, getpid(), row.host, row.fromNow);
        desktop::SaveLock lock;
        EXPECT_EQ(lock.Take(path, 30ms), row.takenOver);
    }
}

// Anyone who may read a lock can hold a shared flock on it; that holds no lock.
TEST(SaveLock, TakesOverALeftLockThatSomeoneReads) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("zel.conf.lock"));
    LeaveLock(path, 2147483647, HostName(), 0s);
    const int reader = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(flock(reader, LOCK_SH), 0);
    desktop::SaveLock lock;
    EXPECT_TRUE(lock.Take(path, 30ms));
    close(reader);
}

// Whatever is at the path, the wait ends on time and the thing is left alone.
TEST(SaveLock, GivesUpOnAnythingButALockWithoutOpeningIt) {
    const struct {
        const char* name;
        std::function<void(const QString& path, const QString& elsewhere)> make;
    } rows[] = {
        {"folder", [](const QString& path, const QString&) { ASSERT_TRUE(QDir().mkpath(path)); }},
        {"fifo",
         [](const QString& path, const QString&) {
             ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         }},
        {"dangling link",
         [](const QString& path, const QString& elsewhere) {
             ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/missing"), path));
         }},
        {"link to a fifo",
         [](const QString& path, const QString& elsewhere) {
             ASSERT_EQ(
                 mkfifo(QFile::encodeName(elsewhere + QStringLiteral("/fifo")).constData(), 0600),
                 0);
             ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/fifo"), path));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("zel.conf.lock"));
        row.make(path, folder.path());
        struct stat before {};
        ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &before), 0);

        desktop::SaveLock lock;
        EXPECT_FALSE(lock.Take(path, 30ms));

        struct stat after {};
        ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("missing"))));
    }
}

}  // namespace
