#include "desktop/save_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <chrono>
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
