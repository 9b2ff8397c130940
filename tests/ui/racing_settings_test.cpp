// The settings file and its lock changing while the dialog starts and closes:
// a helper thread swaps what a path names for a fixed number of rounds while the
// dialog is opened and closed over and over. Every start must show the window,
// every close must end within a fixed time (a read or lock that waits on a FIFO
// never ends, and CTest's time limit fails it), and the FIFO must survive.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "dialog_fixture.h"
#include "fake_files.h"

namespace {

using namespace std::chrono_literals;

// More than three saves given up after a fifth of a second each.
constexpr qint64 kLongestCloseMs = 2000;

const QByteArray kStored = "[Settings]\nexpand=1\ndatabase=DEMO\n";

QByteArray Name(const QString& path) {
    return QFile::encodeName(path);
}

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    mode_t type = 0;
    bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const QString& path) {
    struct stat info {};
    if (lstat(Name(path).constData(), &info) != 0) {
        return {};
    }
    return {info.st_dev, info.st_ino, info.st_mode & S_IFMT};
}

// Runs one step a fixed number of times on a thread of its own, with a pause
// after each.
class Helper {
public:
    Helper(int rounds, std::chrono::microseconds pause, const std::function<void()>& step)
        : thread_([=, this] {
              for (int i = 0; i < rounds; ++i) {
                  step();
                  std::this_thread::sleep_for(pause);
              }
              done_ = true;
          }) {}
    ~Helper() { thread_.join(); }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    bool Done() const { return done_; }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// What the two names hold changes places in one step.
void Exchange(const QString& a, const QString& b) {
    (void)renameat2(AT_FDCWD, Name(a).constData(), AT_FDCWD, Name(b).constData(), RENAME_EXCHANGE);
}

class RacingSettingsTest : public DialogTest {
protected:
    QString Lock() const { return ProfilePath() + QStringLiteral(".lock"); }
    QString Elsewhere(const char* name) const {
        return folder_.filePath(QStringLiteral("elsewhere/") + QString::fromLatin1(name));
    }

    // Starts and closes the dialog until the helper is done; the values typed
    // before each close differ from the stored ones, so each close saves.
    int StartAndCloseWhile(const Helper& helper) {
        int rounds = 0;
        while (!helper.Done() || rounds == 0) {
            Open();
            EXPECT_TRUE(dialog().isVisible());
            Edit("IDC_DATABASE")->setText(QStringLiteral("ORA7"));
            Edit("IDC_DBA_ACCOUNT")->setText(QStringLiteral("SYSTEM"));
            QElapsedTimer closing;
            closing.start();
            QTest::mouseClick(Find("IDCANCEL"), Qt::LeftButton);
            EXPECT_LT(closing.elapsed(), kLongestCloseMs);
            EXPECT_FALSE(dialog().isVisible());
            dialog_.reset();
            ++rounds;
        }
        RecordProperty("dialog_rounds", rounds);
        return rounds;
    }
};

// A FIFO and the settings file change places while the dialog reads and saves.
TEST_F(RacingSettingsTest, AFifoSwappedForTheFileNeitherBlocksNorIsReplaced) {
    const QString spare = ProfilePath() + QStringLiteral(".spare");
    WriteFakeFile(ProfilePath(), kStored);
    MakeFakeFifo(spare);
    const Identity fifo = IdentityOf(spare);

    {
        Helper swapper(4000, 100us, [&] { Exchange(ProfilePath(), spare); });
        EXPECT_GT(StartAndCloseWhile(swapper), 0);
    }

    EXPECT_TRUE(IdentityOf(ProfilePath()) == fifo || IdentityOf(spare) == fifo);
    EXPECT_EQ(fifo.type, static_cast<mode_t>(S_IFIFO));
}

// The link the user made points now at his settings, now at a FIFO.
TEST_F(RacingSettingsTest, ALinkRepointedAtAFifoNeitherBlocksNorHasTheFifoReplaced) {
    WriteFakeFile(Elsewhere("dotfiles/zel.conf"), kStored);
    MakeFakeFifo(Elsewhere("fifo"));
    const Identity fifo = IdentityOf(Elsewhere("fifo"));
    const QString spare = ProfilePath() + QStringLiteral(".spare");
    QDir().mkpath(QFileInfo(ProfilePath()).path());
    ASSERT_EQ(
        symlink(Name(Elsewhere("dotfiles/zel.conf")).constData(), Name(ProfilePath()).constData()),
        0);
    ASSERT_EQ(symlink(Name(Elsewhere("fifo")).constData(), Name(spare).constData()), 0);

    {
        Helper swapper(4000, 100us, [&] { Exchange(ProfilePath(), spare); });
        EXPECT_GT(StartAndCloseWhile(swapper), 0);
    }

    EXPECT_EQ(IdentityOf(Elsewhere("fifo")), fifo);
    EXPECT_EQ(fifo.type, static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(IdentityOf(ProfilePath()).type, static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(IdentityOf(spare).type, static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(IdentityOf(Elsewhere("dotfiles/zel.conf")).type, static_cast<mode_t>(S_IFREG));
    EXPECT_EQ(QDir(Elsewhere(""))
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("dotfiles"), QStringLiteral("fifo")}));
}

// A FIFO or a folder comes and goes where the lock is taken, so that it can
// appear after any look at the path.
TEST_F(RacingSettingsTest, ALockPathThatComesAndGoesBoundsEveryClose) {
    WriteFakeFile(ProfilePath(), kStored);
    int round = 0;
    {
        Helper flicker(4000, 200us, [&] {
            const QByteArray lock = Name(Lock());
            if (++round % 2 == 0) {
                if (mkfifo(lock.constData(), 0600) == 0) {
                    std::this_thread::sleep_for(300us);
                    if (IdentityOf(Lock()).type == S_IFIFO) {
                        unlink(lock.constData());
                    }
                }
            } else if (mkdir(lock.constData(), 0700) == 0) {
                std::this_thread::sleep_for(300us);
                rmdir(lock.constData());
            }
        });
        EXPECT_GT(StartAndCloseWhile(flicker), 0);
    }
    EXPECT_EQ(IdentityOf(ProfilePath()).type, static_cast<mode_t>(S_IFREG));
}

}  // namespace
