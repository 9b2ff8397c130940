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

namespace {

// Each test gets a profile folder of its own; QSettings keeps the folder it
// found first, so it is told about the new one as well as the environment.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        UseProfileFolder(home_.path());
    }

    static void UseProfileFolder(const QString& folder) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    }

    QString FilePath() const { return home_.filePath(QStringLiteral("Tarnwick/zel.conf")); }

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

TEST_F(SettingsStoreTest, OpeningCreatesAnEmptyStore) {
    ASSERT_FALSE(QFileInfo::exists(FilePath()));
    const desktop::SettingsStore store(QStringLiteral("Tarnwick"), QStringLiteral("zel"));
    EXPECT_TRUE(QFileInfo::exists(FilePath()));
    EXPECT_TRUE(ReadFile().isEmpty());
}

struct ReadCase {
    const char* name;
    const char* file;
    const char* entry;
    QString text;          // GetProfileString with no default
    std::uint32_t number;  // GetProfileInt with the default 77
};

class SettingsStoreReadTest : public SettingsStoreTest,
                              public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsStoreReadTest, ReadsWhatIsThereAndTheDefaultForTheRest) {
    const ReadCase& c = GetParam();
    WriteFile(c.file);
    const desktop::SettingsStore store(QStringLiteral("Tarnwick"), QStringLiteral("zel"));
    const QString entry = QString::fromLatin1(c.entry);

    EXPECT_EQ(store.GetProfileString(QStringLiteral("Settings"), entry), c.text);
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("Settings"), entry, 77), c.number);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsStoreReadTest,
    ::testing::Values(
        ReadCase{"Absent", "[Settings]\nother=1\n", "expand", QString(), 77},
        ReadCase{"One", "[Settings]\nexpand=1\n", "expand", QStringLiteral("1"), 1},
        ReadCase{"Two", "[Settings]\nexpand=2\n", "expand", QStringLiteral("2"), 2},
        ReadCase{"Largest", "[Settings]\nexpand=4294967295\n", "expand",
                 QStringLiteral("4294967295"), 4294967295u},
        ReadCase{"BeyondThirtyTwoBits", "[Settings]\nexpand=4294967296\n", "expand",
                 QStringLiteral("4294967296"), 77},
        ReadCase{"Negative", "[Settings]\nexpand=-1\n", "expand", QStringLiteral("-1"), 77},
        ReadCase{"NotANumber", "[Settings]\nexpand=abc\n", "expand", QStringLiteral("abc"), 77},
        ReadCase{"EmptyValue", "[Settings]\nexpand=\n", "expand", QString(), 77},
        ReadCase{"Text", "[Settings]\ndatabase=DEMO\n", "database", QStringLiteral("DEMO"), 77},
        ReadCase{"QuotedTextWithComma", "[Settings]\ndatabase=\"a, b\"\n", "database",
                 QStringLiteral("a, b"), 77},
        ReadCase{"ListIsNoText", "[Settings]\ndatabase=a, b\n", "database", QString(), 77},
        ReadCase{"NamesAreCaseSensitive", "[Settings]\nDatabase=DEMO\n", "database", QString(), 77},
        ReadCase{"OtherSection", "[Other]\nexpand=1\n", "expand", QString(), 77},
        ReadCase{"Garbage", "\x01\x02[[[=\n", "expand", QString(), 77}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, WritesNumbersAsNumbersAndTextsAsTexts) {
    desktop::SettingsStore store(QStringLiteral("Tarnwick"), QStringLiteral("zel"));
    const QString section = QStringLiteral("Settings");
    const QString odd = QString::fromUtf8("@ B\xc3\xa4r, \"x\"; =");

    EXPECT_TRUE(store.WriteProfileInt(section, QStringLiteral("expand"), 1));
    EXPECT_TRUE(
        store.WriteProfileString(section, QStringLiteral("database"), QStringLiteral("DEMO")));
    EXPECT_TRUE(store.WriteProfileString(section, QStringLiteral("dba_account"), odd));

    const QByteArray file = ReadFile();
    EXPECT_TRUE(file.contains("[Settings]\n")) << file.constData();
    EXPECT_TRUE(file.contains("\nexpand=1\n")) << file.constData();
    EXPECT_TRUE(file.contains("\ndatabase=DEMO\n")) << file.constData();

    const desktop::SettingsStore reopened(QStringLiteral("Tarnwick"), QStringLiteral("zel"));
    EXPECT_EQ(reopened.GetProfileInt(section, QStringLiteral("expand"), 0), 1u);
    EXPECT_EQ(reopened.GetProfileString(section, QStringLiteral("database")),
              QStringLiteral("DEMO"));
    EXPECT_EQ(reopened.GetProfileString(section, QStringLiteral("dba_account")), odd);
}

TEST_F(SettingsStoreTest, SeesValuesChangedOutsideWhileOpen) {
    const desktop::SettingsStore store(QStringLiteral("Tarnwick"), QStringLiteral("zel"));
    EXPECT_EQ(store.GetProfileString(QStringLiteral("Settings"), QStringLiteral("EnableAdvanced")),
              QString());
    WriteFile("[Settings]\nEnableAdvanced=false\n");
    EXPECT_EQ(store.GetProfileString(QStringLiteral("Settings"), QStringLiteral("EnableAdvanced")),
              QStringLiteral("false"));
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeCreatedReadsDefaultsAndLosesWrites) {
    // A plain file where the folder should be stops even a privileged user.
    QFile blocker(home_.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    UseProfileFolder(blocker.fileName());

    desktop::SettingsStore store(QStringLiteral("Tarnwick"), QStringLiteral("zel"));
    EXPECT_FALSE(store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("expand"), 1));
    EXPECT_FALSE(store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("database"),
                                          QStringLiteral("DEMO")));
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("expand"), 0), 0u);
    EXPECT_EQ(store.GetProfileString(QStringLiteral("Settings"), QStringLiteral("database")),
              QString());
}

TEST_F(SettingsStoreTest, ALineThatCannotBeReadDoesNotLoseWrites) {
    WriteFile("[Settings]\nexpand=1\na line without a value\n");
    desktop::SettingsStore store(QStringLiteral("Tarnwick"), QStringLiteral("zel"));

    EXPECT_TRUE(store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("database"),
                                         QStringLiteral("DEMO")));
    EXPECT_EQ(ReadFile(), QByteArray("[Settings]\ndatabase=DEMO\nexpand=1\n"));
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

        desktop::SettingsStore store(QStringLiteral("Tarnwick"), QStringLiteral("zel"));
        EXPECT_EQ(store.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("expand"), 7), 7u);
        EXPECT_FALSE(
            store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("expand"), 1));

        const QFileInfo after(FilePath());
        EXPECT_EQ(after.isSymLink(), made.isSymLink());
        EXPECT_FALSE(after.isFile());
        EXPECT_FALSE(QFileInfo::exists(elsewhere + "/missing"));
    }
}

TEST_F(SettingsStoreTest, AWriteGivesUpOnAHeldLockAndSucceedsOnceItIsFree) {
    WriteFile("[Settings]\nexpand=1\n");
    desktop::SettingsStore store(QStringLiteral("Tarnwick"), QStringLiteral("zel"));
    auto otherWriter = std::make_unique<QLockFile>(FilePath() + QStringLiteral(".lock"));
    ASSERT_TRUE(otherWriter->tryLock());

    EXPECT_FALSE(store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("expand"), 0));
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("expand"), 7), 1u);

    otherWriter.reset();
    EXPECT_TRUE(store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("expand"), 0));
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("expand"), 7), 0u);
}

TEST_F(SettingsStoreTest, AReadOnlyStoreKeepsItsValuesAndLosesWrites) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not bind the superuser";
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

        desktop::SettingsStore store(QStringLiteral("Tarnwick"), QStringLiteral("zel"));
        EXPECT_FALSE(
            store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("expand"), 0));
        EXPECT_EQ(store.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("expand"), 7), 1u);
    }
    QFile::setPermissions(home_.filePath(QStringLiteral("Tarnwick")), writable);
}

}  // namespace
