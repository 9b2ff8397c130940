#include "desktop/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

#include "desktop/ini_text.h"
#include "desktop/profile_file.h"
#include "desktop/regular_file.h"
#include "desktop/save_lock.h"

namespace desktop {

namespace {

// The only values ever kept, all in one section.
constexpr QLatin1String kSection("Settings");
constexpr QLatin1String kDatabaseKey("database");
constexpr QLatin1String kDbaAccountKey("dba_account");
constexpr QLatin1String kExpandKey("expand");
constexpr QLatin1String kEnableAdvancedKey("EnableAdvanced");

// How long a save waits for a lock that another writer holds before it is lost.
constexpr std::chrono::milliseconds kLockWait(200);

// Creates the store when nothing is there, as the registry creates its keys on
// opening, so that it exists even when nothing is ever written to it. O_EXCL
// never follows a link: a dangling one stays dangling.
void CreateWhenMissing(const QString& file) {
    if (KindOfPath(file, Links::DoNotFollow) != PathKind::Nothing) {
        return;
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    const int fd = open(QFile::encodeName(file).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        close(fd);
    }
}

// Only a plain text counts: a list or any other kind stored under the name is
// not a text and reads as absent.
QString Text(const QString& file, QLatin1String key) {
    CreateWhenMissing(file);
    const std::optional<ProfileFile> profile = ReadProfileFile(file);
    return profile ? IniText(profile->content, kSection, key).value_or(QString()) : QString();
}

// A 32-bit unsigned number, as the registry kept it; an ini file keeps it as
// its decimal text.
std::optional<std::uint32_t> Number(const QString& file, QLatin1String key) {
    bool ok = false;
    const std::uint32_t number = Text(file, key).toUInt(&ok, 10);
    return ok ? std::optional<std::uint32_t>(number) : std::nullopt;
}

// Stores one value under the save lock, replacing the file with the whole of it
// rewritten; a write that fails at any step leaves the file as it was.
void Write(const QString& file, QLatin1String key, const QString& text) {
    CreateWhenMissing(file);
    SaveLock lock;
    if (!lock.Take(file + QStringLiteral(".lock"), kLockWait)) {
        return;
    }
    const std::optional<ProfileFile> profile = ReadProfileFile(file);
    if (!profile) {
        return;
    }
    if (const std::optional<QByteArray> rewritten =
            IniWithText(profile->content, kSection, key, text)) {
        ReplaceProfileFile(*profile, *rewritten);
    }
}

}  // namespace

SettingsStore::SettingsStore(QString file) : file_(std::move(file)) {}

QString SettingsStore::FileFor(const QString& company, const QString& application) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           company + u'/' + application + QStringLiteral(".conf");
}

QString SettingsStore::Database() const {
    return Text(file_, kDatabaseKey);
}

void SettingsStore::SetDatabase(const QString& alias) {
    Write(file_, kDatabaseKey, alias);
}

QString SettingsStore::DbaAccount() const {
    return Text(file_, kDbaAccountKey);
}

void SettingsStore::SetDbaAccount(const QString& account) {
    Write(file_, kDbaAccountKey, account);
}

bool SettingsStore::Expanded() const {
    return Number(file_, kExpandKey) == 1u;
}

void SettingsStore::SetExpanded(bool advanced) {
    Write(file_, kExpandKey, advanced ? QStringLiteral("1") : QStringLiteral("0"));
}

bool SettingsStore::AdvancedBarred() const {
    return Text(file_, kEnableAdvancedKey) == QLatin1String("false");
}

}  // namespace desktop
