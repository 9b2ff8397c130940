#include "desktop/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>

#include "rerun_as_nobody.h"

namespace {

// Each test gets a profile folder of its own, named to the store directly.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home_.isValid()); }

    QString FilePath() const { return home_.filePath(QStringLiteral("Tarnwick/zel.conf")); }
    desktop::SettingsStore Store() const { return desktop::SettingsStore(FilePath()); }

    void WriteFile(const QByteArray& content) {
        ASSERT_TRUE(QDir().mkpath(home_.filePath(QStringLiteral("Tarnwick"))));
        QFile file(FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QByteArray ReadFile() const {
        QFile file(FilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir home_;
};

TEST_F(SettingsStoreTest, ReadingCreatesAnEmptyStore) {
    const desktop::SettingsStore store = Store();
    ASSERT_FALSE(QFileInfo::exists(FilePath()));
    EXPECT_EQ(store.Database(), QString());
    EXPECT_TRUE(QFileInfo(FilePath()).isFile());
    EXPECT_TRUE(ReadFile().isEmpty());
}

struct ReadCase {
    const char* name;
    const char* file;
    QString database;
    QString dbaAccount;
    bool expanded;
    bool advancedBarred;
};

class SettingsStoreReadTest : public SettingsStoreTest,
                              public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsStoreReadTest, ReadsWhatIsThereAndTheDefaultForTheRest) {
    const ReadCase& c = GetParam();
    WriteFile(c.file);
    const desktop::SettingsStore store = Store();

    EXPECT_EQ(store.Database(), c.database);
    EXPECT_EQ(store.DbaAccount(), c.dbaAccount);
    EXPECT_EQ(store.Expanded(), c.expanded);
    EXPECT_EQ(store.AdvancedBarred(), c.advancedBarred);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsStoreReadTest,
    ::testing::Values(
        ReadCase{"Empty", "", {}, {}, false, false},
        ReadCase{"All",
                 "[Settings]\ndatabase=DEMO\ndba_account=SYSTEM\nexpand=1\n"
                 "EnableAdvanced=false\n",
                 QStringLiteral("DEMO"), QStringLiteral("SYSTEM"), true, true},
        ReadCase{"ExpandTwo", "[Settings]\nexpand=2\n", {}, {}, false, false},
        ReadCase{"ExpandOneWithALeadingZero", "[Settings]\nexpand=01\n", {}, {}, true, false},
        // 2^32 + 1 is not 1 once it is cut to 32 bits: it is no number at all.
        ReadCase{
            "ExpandBeyondThirtyTwoBits", "[Settings]\nexpand=4294967297\n", {}, {}, false, false},
        ReadCase{"ExpandNegative", "[Settings]\nexpand=-1\n", {}, {}, false, false},
        ReadCase{"ExpandNotANumber", "[Settings]\nexpand=one\n", {}, {}, false, false},
        ReadCase{
            "EnableAdvancedInCapitals", "[Settings]\nEnableAdvanced=FALSE\n", {}, {}, false, false},
        ReadCase{"EnableAdvancedWithATrailingBlank",
                 "[Settings]\nEnableAdvanced=\"false \"\n",
                 {},
                 {},
                 false,
                 false},
        ReadCase{"QuotedTextWithComma",
                 "[Settings]\ndatabase=\"a, b\"\n",
                 QStringLiteral("a, b"),
                 {},
                 false,
                 false},
        ReadCase{"ListIsNoText", "[Settings]\ndatabase=a, b\n", {}, {}, false, false},
        ReadCase{
            "NamesAreCaseSensitive", "[Settings]\nDatabase=DEMO\nExpand=1\n", {}, {}, false, false},
        ReadCase{"OtherSection", "[Other]\ndatabase=DEMO\nexpand=1\n", {}, {}, false, false},
        ReadCase{"Garbage", "\x01\x02[[[=\n", {}, {}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The file stays QSettings' own: what the store writes QSettings reads back, what
// QSettings wrote the store reads, and whatever else the file holds is kept.
TEST_F(SettingsStoreTest, WritesAndReadsWhatQSettingsReadsAndWrites) {
    const QStringList texts{
        QString::fromUtf8("@ B\xc3\xa4r, \"x\"; = #"),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("back\\slash\ttab\nnew line"),
        QStringLiteral("@String(DEMO)"),
        QStringLiteral("[Settings]"),
        QStringLiteral("dbhost:1521/ORCL.example"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QDir(home_.path()).removeRecursively();
        WriteFile("[Other]\nkept=1\n\n[Settings]\nunknown=\"a, b\"\nexpand=0\n");
        desktop::SettingsStore store = Store();
        store.SetDatabase(text);
        store.SetDbaAccount(text);
        store.SetExpanded(true);
        EXPECT_TRUE(ReadFile().contains("\nexpand=1\n")) << ReadFile().constData();

        // A copy under a name QSettings has never seen, so that it reads the file.
        const QString copy =
            home_.filePath(QStringLiteral("copy-%1.conf").arg(texts.indexOf(text)));
        ASSERT_TRUE(QFile::copy(FilePath(), copy));
        QSettings settings(copy, QSettings::IniFormat);
        EXPECT_EQ(settings.value(QStringLiteral("Settings/database")).toString(), text);
        EXPECT_EQ(settings.value(QStringLiteral("Settings/dba_account")).toString(), text);
        EXPECT_EQ(settings.value(QStringLiteral("Settings/expand")).toString(),
                  QStringLiteral("1"));
        EXPECT_EQ(settings.value(QStringLiteral("Other/kept")).toString(), QStringLiteral("1"));
        EXPECT_EQ(settings.value(QStringLiteral("Settings/unknown")).toString(),
                  QStringLiteral("a, b"));

        settings.setValue(QStringLiteral("Settings/database"), text + QStringLiteral("2"));
        settings.setValue(QStringLiteral("Settings/EnableAdvanced"), QStringLiteral("false"));
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
        ASSERT_TRUE(QFile::remove(FilePath()));
        ASSERT_TRUE(QFile::copy(copy, FilePath()));
        EXPECT_EQ(store.Database(), text + QStringLiteral("2"));
        EXPECT_EQ(store.DbaAccount(), text);
        EXPECT_TRUE(store.Expanded());
        EXPECT_TRUE(store.AdvancedBarred());
    }
}

// A value QSettings would deserialise, nested deep enough to overflow its stack,
// reads as absent and is replaced by a save.
TEST_F(SettingsStoreTest, ANestedVariantReadsAsAbsentAndASaveRepairsIt) {
    QByteArray nested = "[Settings]\nEnableAdvanced=false\ndatabase=@Variant(";
    for (int level = 0; level < 30000; ++level) {
        nested += "\\0\\0\\0\\t\\0\\0\\0\\x1";
    }
    WriteFile(nested + ")\n");
    desktop::SettingsStore store = Store();
    EXPECT_EQ(store.Database(), QString());
    EXPECT_TRUE(store.AdvancedBarred());
    store.SetDatabase(QStringLiteral("DEMO"));
    EXPECT_EQ(ReadFile(), QByteArray("[Settings]\nEnableAdvanced=false\ndatabase=DEMO\n"));
}

// The file is read from the bytes read, so an administrator's bar holds and
// saves land whatever the temporary folder is.
TEST_F(SettingsStoreTest, NeedsNoTemporaryFolder) {
    WriteFile("[Settings]\nEnableAdvanced=false\n");
    const QString notAFolder = home_.filePath(QStringLiteral("not-a-folder"));
    QFile(notAFolder).open(QIODevice::WriteOnly);
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(notAFolder));
    desktop::SettingsStore store = Store();
    store.SetExpanded(true);
    const bool barred = store.AdvancedBarred();
    const bool expanded = store.Expanded();
    before.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", before);
    EXPECT_TRUE(barred);
    EXPECT_TRUE(expanded);
}

// Four short values never fill a mebibyte: a larger file is none of ours, is not
// read whole, and is left as it is. A sparse one shows the bound without the
// disk it would take.
TEST_F(SettingsStoreTest, AFileOverAMebibyteReadsAsDefaultsAndIsLeftAlone) {
    const QByteArray values = "[Settings]\ndatabase=DEMO\nexpand=1\n";
    for (const qint64 size : {qint64(1) << 20, (qint64(1) << 20) + 1, qint64(2) << 30}) {
        SCOPED_TRACE(size);
        WriteFile(values);
        {
            QFile file(FilePath());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.resize(size));
        }
        desktop::SettingsStore store = Store();
        const bool fits = size <= (qint64(1) << 20);
        EXPECT_EQ(store.Database(), fits ? QStringLiteral("DEMO") : QString());
        store.SetExpanded(false);
        QFile file(FilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.size(), size);
        EXPECT_EQ(file.read(values.size()),
                  fits ? QByteArray("[Settings]\ndatabase=DEMO\nexpand=0\n") : values);
    }
}

TEST_F(SettingsStoreTest, SeesValuesChangedOutsideWhileOpen) {
    const desktop::SettingsStore store = Store();
    EXPECT_FALSE(store.AdvancedBarred());
    WriteFile("[Settings]\nEnableAdvanced=false\n");
    EXPECT_TRUE(store.AdvancedBarred());
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeCreatedReadsDefaultsAndLosesWrites) {
    // A plain file where the folder should be stops even a privileged user.
    QFile blocker(home_.filePath(QStringLiteral("Tarnwick")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    desktop::SettingsStore store = Store();
    store.SetExpanded(true);
    store.SetDatabase(QStringLiteral("DEMO"));
    EXPECT_FALSE(store.Expanded());
    EXPECT_EQ(store.Database(), QString());
    EXPECT_EQ(QFileInfo(blocker.fileName()).size(), 0);
}

TEST_F(SettingsStoreTest, ALineThatCannotBeReadDoesNotLoseWrites) {
    WriteFile("[Settings]\nexpand=1\na line without a value\n");
    Store().SetDatabase(QStringLiteral("DEMO"));
    EXPECT_EQ(ReadFile(),
              QByteArray("[Settings]\ndatabase=DEMO\nexpand=1\na line without a value\n"));
}

// A save replaces the file, so its permissions must be carried over, and a link
// the user made must go on naming the same file.
TEST_F(SettingsStoreTest, ASaveThroughALinkKeepsTheLinkAndThePermissions) {
    const QString dotfile = home_.filePath(QStringLiteral("dotfiles/zel.conf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(dotfile).path()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(FilePath()).path()));
    {
        QFile file(dotfile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nexpand=1\n");
    }
    ASSERT_EQ(chmod(QFile::encodeName(dotfile).constData(), 0640), 0);
    ASSERT_EQ(symlink("../dotfiles/zel.conf", QFile::encodeName(FilePath()).constData()), 0);

    Store().SetDatabase(QStringLiteral("DEMO"));

    char target[256] = {};
    ASSERT_GT(readlink(QFile::encodeName(FilePath()).constData(), target, sizeof target - 1), 0);
    EXPECT_STREQ(target, "../dotfiles/zel.conf");
    EXPECT_EQ(ReadFile(), QByteArray("[Settings]\ndatabase=DEMO\nexpand=1\n"));
    struct stat info {};
    ASSERT_EQ(lstat(QFile::encodeName(dotfile).constData(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(QFileInfo(dotfile).path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
              QStringList{QStringLiteral("zel.conf")});
}

// Ids no account of the test machine needs to have.
constexpr uid_t kSomeUser = 65534;
constexpr uid_t kOtherUser = 54321;

struct stat StatOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

// Root saving a user's profile (sudo with the user's HOME) leaves it the user's,
// or the user's next save would be lost.
TEST_F(SettingsStoreTest, ASaveKeepsTheFilesOwnerGroupAndMode) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to give the profile another owner";
    }
    WriteFile("[Settings]\nexpand=1\n");
    ASSERT_EQ(chown(QFile::encodeName(FilePath()).constData(), kSomeUser, kOtherUser), 0);
    ASSERT_EQ(chmod(QFile::encodeName(FilePath()).constData(), 0640), 0);

    Store().SetDatabase(QStringLiteral("DEMO"));

    const struct stat after = StatOf(FilePath());
    EXPECT_EQ(ReadFile(), QByteArray("[Settings]\ndatabase=DEMO\nexpand=1\n"));
    EXPECT_EQ(after.st_uid, kSomeUser);
    EXPECT_EQ(after.st_gid, kOtherUser);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
}

// In a folder others may write, a link someone else put there must not make a
// save rewrite some other file of this user's; the user's own links, and those
// of the folder's owner, are followed. Root plays the user here, so that the
// links can be given other owners.
TEST_F(SettingsStoreTest, FollowsOnlyLinksOfTheUserOrOfTheFoldersOwner) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a link another owner";
    }
    const QString folder = home_.filePath(QStringLiteral("Tarnwick"));
    const QString mine = home_.filePath(QStringLiteral("my-other-file"));
    for (const uid_t linkOwner : {kOtherUser, kSomeUser}) {
        SCOPED_TRACE(linkOwner);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(chown(QFile::encodeName(folder).constData(), kSomeUser, kSomeUser), 0);
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0777), 0);
        {
            QFile file(mine);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("[Settings]\nexpand=1\n");
        }
        ASSERT_TRUE(QFile::link(mine, FilePath()));
        ASSERT_EQ(lchown(QFile::encodeName(FilePath()).constData(), linkOwner, linkOwner), 0);

        desktop::SettingsStore store = Store();
        const bool followed = linkOwner == kSomeUser;
        EXPECT_EQ(store.Expanded(), followed);
        store.SetDatabase(QStringLiteral("DEMO"));

        QFile file(mine);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), followed ? QByteArray("[Settings]\ndatabase=DEMO\nexpand=1\n")
                                           : QByteArray("[Settings]\nexpand=1\n"));
        EXPECT_TRUE(QFileInfo(FilePath()).isSymLink());
    }
}

TEST_F(SettingsStoreTest, AProfileThatIsNoRegularFileReadsEmptyAndIsNeverWritten) {
    const QString elsewhere = home_.filePath(QStringLiteral("elsewhere"));
    const struct {
        const char* name;
        std::function<void(const QString& path)> make;
    } rows[] = {
        {"fifo", [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path), 0600), 0); }},
        {"folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
        {"dangling link",
         [&](const QString& path) { ASSERT_TRUE(QFile::link(elsewhere + "/missing", path)); }},
        {"link to a fifo",
         [&](const QString& path) {
             ASSERT_EQ(mkfifo(QFile::encodeName(elsewhere + "/fifo"), 0600), 0);
             ASSERT_TRUE(QFile::link(elsewhere + "/fifo", path));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(home_.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(home_.filePath(QStringLiteral("Tarnwick"))));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        row.make(FilePath());
        const QFileInfo made(FilePath());

        desktop::SettingsStore store = Store();
        store.SetDatabase(QStringLiteral("DEMO"));
        EXPECT_EQ(store.Database(), QString());

        const QFileInfo after(FilePath());
        EXPECT_EQ(after.isSymLink(), made.isSymLink());
        EXPECT_FALSE(after.isFile());
        EXPECT_FALSE(QFileInfo::exists(elsewhere + "/missing"));
        EXPECT_EQ(
            QDir(home_.filePath(QStringLiteral("Tarnwick")))
                .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System | QDir::Hidden),
            QStringList{QStringLiteral("zel.conf")});
    }
}

TEST_F(SettingsStoreTest, AWriteGivesUpOnAHeldLockAndSucceedsOnceItIsFree) {
    WriteFile("[Settings]\nexpand=1\n");
    desktop::SettingsStore store = Store();
    auto otherWriter = std::make_unique<QLockFile>(FilePath() + QStringLiteral(".lock"));
    ASSERT_TRUE(otherWriter->tryLock());

    store.SetExpanded(false);
    EXPECT_TRUE(store.Expanded());

    otherWriter.reset();
    store.SetExpanded(false);
    EXPECT_FALSE(store.Expanded());
}

TEST_F(SettingsStoreTest, AReadOnlyStoreKeepsItsValuesAndLosesWrites) {
    if (geteuid() == 0) {
        EXPECT_EQ(unprivileged::RerunCurrentTestAsNobody(), 0);
        return;
    }
    const QFileDevice::Permissions writable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // A line QSettings cannot read hides the failed save from its status.
    for (const char* content : {"[Settings]\nexpand=1\n", "[Settings]\nexpand=1\nno value\n"}) {
        SCOPED_TRACE(content);
        QFile::setPermissions(home_.filePath(QStringLiteral("Tarnwick")), writable);
        QFile::setPermissions(FilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        WriteFile(content);
        ASSERT_TRUE(QFile::setPermissions(FilePath(), QFileDevice::ReadOwner));
        ASSERT_TRUE(QFile::setPermissions(home_.filePath(QStringLiteral("Tarnwick")),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        desktop::SettingsStore store = Store();
        store.SetExpanded(false);
        EXPECT_TRUE(store.Expanded());
    }
    QFile::setPermissions(home_.filePath(QStringLiteral("Tarnwick")), writable);
}

// A save renames a new file into place, which the folder alone would allow.
TEST_F(SettingsStoreTest, AReadOnlyFileInAWritableFolderKeepsItsValues) {
    if (geteuid() == 0) {
        EXPECT_EQ(unprivileged::RerunCurrentTestAsNobody(), 0);
        return;
    }
    WriteFile("[Settings]\nexpand=1\n");
    ASSERT_TRUE(QFile::setPermissions(FilePath(), QFileDevice::ReadOwner));
    desktop::SettingsStore store = Store();
    store.SetExpanded(false);
    EXPECT_TRUE(store.Expanded());
    EXPECT_EQ(ReadFile(), QByteArray("[Settings]\nexpand=1\n"));
}

}  // namespace
