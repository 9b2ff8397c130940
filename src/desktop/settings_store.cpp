#include "desktop/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVariant>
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
constexpr QLatin1String kDatabaseKey("Settings/database");
constexpr QLatin1String kDbaAccountKey("Settings/dba_account");
constexpr QLatin1String kExpandKey("Settings/expand");
constexpr QLatin1String kEnableAdvancedKey("Settings/EnableAdvanced");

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

QVariant Read(const QString& file, QLatin1String key) {
    CreateWhenMissing(file);
    const std::optional<ProfileFile> profile = ReadProfileFile(file);
    return profile ? IniValue(profile->content, key) : QVariant();
}

// Only a plain text counts: a list or any other kind stored under the name is
// not a text and reads as absent.
QString Text(const QString& file, QLatin1String key) {
    const QVariant value = Read(file, key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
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
void Write(const QString& file, QLatin1String key, const QVariant& value) {
    CreateWhenMissing(file);
    SaveLock lock;
    if (!lock.Take(file + QStringLiteral(".lock"), kLockWait)) {
        return;
    }
    const std::optional<ProfileFile> profile = ReadProfileFile(file);
    if (!profile) {
        return;
    }
    if (const std::optional<QByteArray> rewritten = IniWithValue(profile->content, key, value)) {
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
    Write(file_, kExpandKey, advanced ? 1 : 0);
}

bool SettingsStore::AdvancedBarred() const {
    return Text(file_, kEnableAdvancedKey) == QLatin1String("false");
}

}  // namespace desktop
