// However the settings file or its lock is damaged, the dialog starts, closes
// through Exit with its three writes, and nothing but a regular file is written.
// Each case runs under CTest's time limit, so a wait that never ends fails it.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>

#include "dialog_fixture.h"
#include "fake_files.h"

namespace {

// Where one case's damage goes: the profile file, its lock, and a folder outside
// the profile for what links point at.
struct ProfilePaths {
    QString file;
    QString lock;
    QString elsewhere;
    // A lock another writer holds while the dialog runs.
    std::unique_ptr<QLockFile> heldLock;
};

struct DamageCase {
    const char* name;
    std::function<void(ProfilePaths&)> damage;
    // The dialog starts from the stored values (advanced mode, database DEMO);
    // otherwise from the defaults.
    bool readsStoredValues;
    // The values typed before Exit reach the file; otherwise nothing changes.
    bool closingWrites;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

const QByteArray kStored = "[Settings]\nexpand=1\ndatabase=DEMO\n";

void MakeLink(const QString& target, const QString& link) {
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()),
              0)
        << link.toStdString();
}

// Each entry of the folders with its kind, a link's target and a regular file's
// content, so that any write or replacement shows. FIFOs are never opened.
QStringList Snapshot(const QStringList& folders) {
    QStringList lines;
    for (const QString& folder : folders) {
        for (const QFileInfo& entry : QDir(folder).entryInfoList(
                 QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
            QString line = entry.absoluteFilePath();
            if (entry.isSymLink()) {
                line += QStringLiteral(" -> ") + entry.symLinkTarget();
            } else if (entry.isDir()) {
                line += QStringLiteral(" folder");
            } else if (entry.isFile()) {
                QFile file(entry.absoluteFilePath());
                line += QStringLiteral(" file ") +
                        (file.open(QIODevice::ReadOnly) ? file.readAll().toHex() : "unreadable");
            } else {
                line += QStringLiteral(" special");
            }
            lines << line;
        }
    }
    return lines;
}

class DamagedSettingsTest : public DialogTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    ProfilePaths Paths() const {
        ProfilePaths paths;
        paths.file = ProfilePath();
        paths.lock = ProfilePath() + QStringLiteral(".lock");
        paths.elsewhere = folder_.filePath(QStringLiteral("elsewhere"));
        return paths;
    }
};

TEST_P(DamagedSettingsTest, StartsAndClosesAndWritesOnlyARegularFile) {
    const DamageCase& c = GetParam();
    ProfilePaths paths = Paths();
    ASSERT_TRUE(QDir().mkpath(paths.elsewhere));
    WriteFakeFile(paths.file, kStored);
    c.damage(paths);
    const QStringList folders{QFileInfo(paths.file).path(), paths.elsewhere};
    const QStringList before = Snapshot(folders);
    const bool linked = QFileInfo(paths.file).isSymLink();

    Open();
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().IsAdvanced(), c.readsStoredValues);
    EXPECT_EQ(Edit("IDC_DATABASE")->text(),
              c.readsStoredValues ? QStringLiteral("DEMO") : QString());
    // All three values the dialog writes on closing differ from the stored ones.
    ClickToggle();
    Edit("IDC_DATABASE")->setText(QStringLiteral("ORA7"));
    Edit("IDC_DBA_ACCOUNT")->setText(QStringLiteral("SYSTEM"));
    QTest::mouseClick(Find("IDCANCEL"), Qt::LeftButton);
    EXPECT_FALSE(dialog().isVisible());

    if (!c.closingWrites) {
        EXPECT_EQ(Snapshot(folders), before);
        return;
    }
    // Through a link the target is written and the link stays.
    EXPECT_EQ(QFileInfo(paths.file).isSymLink(), linked);
    QFile file(paths.file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // A header without its bracket still opens the section, for QSettings too.
    const qsizetype sectionStart = content.indexOf("[Settings");
    ASSERT_GE(sectionStart, 0) << content.constData();
    const QByteArray section = content.mid(sectionStart);
    EXPECT_TRUE(section.contains("\ndatabase=ORA7\n")) << content.constData();
    EXPECT_TRUE(section.contains("\ndba_account=SYSTEM\n")) << content.constData();
    EXPECT_TRUE(section.contains(c.readsStoredValues ? "\nexpand=0\n" : "\nexpand=1\n"))
        << content.constData();
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedSettingsTest,
    ::testing::Values(
        DamageCase{"ProfileIsAFifo",
                   [](ProfilePaths& p) {
                       QFile::remove(p.file);
                       MakeFakeFifo(p.file);
                   },
                   false, false},
        DamageCase{"ProfileIsAFolder",
                   [](ProfilePaths& p) {
                       QFile::remove(p.file);
                       QDir().mkpath(p.file);
                   },
                   false, false},
        DamageCase{"ProfileIsADanglingLink",
                   [](ProfilePaths& p) {
                       QFile::remove(p.file);
                       MakeLink(p.elsewhere + QStringLiteral("/missing.conf"), p.file);
                   },
                   false, false},
        DamageCase{"ProfileLinksToADevice",
                   [](ProfilePaths& p) {
                       QFile::remove(p.file);
                       MakeFakeFifo(p.elsewhere + QStringLiteral("/dev/zero"));
                       MakeLink(p.elsewhere + QStringLiteral("/dev/zero"), p.file);
                   },
                   false, false},
        DamageCase{"ProfileLinksToTheUsersOwnFile",
                   [](ProfilePaths& p) {
                       QFile::remove(p.file);
                       WriteFakeFile(p.elsewhere + QStringLiteral("/dotfiles/zel.conf"), kStored);
                       MakeLink(p.elsewhere + QStringLiteral("/dotfiles/zel.conf"), p.file);
                   },
                   true, true},
        DamageCase{"ProfileIsBinary",
                   [](ProfilePaths& p) {
                       QByteArray bytes;
                       for (int i = 0; i < 512; ++i) {
                           bytes += static_cast<char>((i * 37) % 256);
                       }
                       WriteFakeFile(p.file, bytes);
                   },
                   false, true},
        DamageCase{"ProfileIsNotUtf8",
                   [](ProfilePaths& p) {
                       WriteFakeFile(p.file, kStored + "note=caf\xe9\n\xff\xfe=\x80\xc3\n");
                   },
                   true, true},
        // QSettings reads a section only when it is asked for one of its values, or
        // when it saves.
        DamageCase{"ProfileHasALineWithoutAValue",
                   [](ProfilePaths& p) {
                       WriteFakeFile(p.file, kStored + "[Other]\na line without a value\n");
                   },
                   true, true},
        DamageCase{
            "ProfileHasAnUnclosedSection",
            [](ProfilePaths& p) { WriteFakeFile(p.file, "[Settings\nexpand=1\ndatabase=DEMO\n"); },
            true, true},
        DamageCase{"LockIsAFolder", [](ProfilePaths& p) { QDir().mkpath(p.lock); }, true, false},
        DamageCase{"LockIsADanglingLink",
                   [](ProfilePaths& p) {
                       MakeLink(p.elsewhere + QStringLiteral("/missing.lock"), p.lock);
                   },
                   true, false},
        DamageCase{"LockIsAFifo", [](ProfilePaths& p) { MakeFakeFifo(p.lock); }, true, false},
        DamageCase{"LockLinksToADevice",
                   [](ProfilePaths& p) {
                       MakeFakeFifo(p.elsewhere + QStringLiteral("/dev/null"));
                       MakeLink(p.elsewhere + QStringLiteral("/dev/null"), p.lock);
                   },
                   true, false},
        DamageCase{"LockIsHeldByAnotherWriter",
                   [](ProfilePaths& p) {
                       p.heldLock = std::make_unique<QLockFile>(p.lock);
                       ASSERT_TRUE(p.heldLock->tryLock());
                   },
                   true, false},
        // A lock left by a writer that has gone is taken over.
        DamageCase{"LockIsLeftOver",
                   [](ProfilePaths& p) { WriteFakeFile(p.lock, "2147483647\nzel\n\n"); }, true,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
