#include "desktop/ini_text.h"

#include <sys/stat.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>

namespace desktop {

namespace {

// QSettings keeps what it has parsed per file name for the whole process and
// reads a file again only when its size or time has changed, so no name is
// ever used twice.
QString UnusedName() {
    static std::atomic<unsigned long long> used{0};
    return QString::number(++used) + QStringLiteral(".ini");
}

// The bytes in a file of their own, gone with this object.
class ScratchFile {
public:
    explicit ScratchFile(const QByteArray& content) : path_(folder_.filePath(UnusedName())) {
        QFile file(path_);
        written_ = folder_.isValid() && file.open(QIODevice::WriteOnly) &&
                   file.write(content) == content.size() && file.flush();
    }

    bool IsWritten() const { return written_; }
    const QString& Path() const { return path_; }

    // Which file the name holds now: QSettings saves by writing a new one and
    // renaming it over the old.
    ino_t Inode() const {
        struct stat info {};
        return stat(QFile::encodeName(path_).constData(), &info) == 0 ? info.st_ino : 0;
    }

    std::optional<QByteArray> Content() const {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return file.readAll();
    }

private:
    QTemporaryDir folder_;
    QString path_;
    bool written_ = false;
};

}  // namespace

QVariant IniValue(const QByteArray& ini, const QString& key) {
    const ScratchFile scratch(ini);
    if (!scratch.IsWritten()) {
        return {};
    }
    const QSettings settings(scratch.Path(), QSettings::IniFormat);
    return settings.value(key);
}

std::optional<QByteArray> IniWithValue(const QByteArray& ini, const QString& key,
                                       const QVariant& value) {
    const ScratchFile scratch(ini);
    if (!scratch.IsWritten()) {
        return std::nullopt;
    }
    const ino_t before = scratch.Inode();
    {
        QSettings settings(scratch.Path(), QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
        // QSettings keeps the first problem it meets, so once it has met a line
        // it could not read (which it drops on saving) its status says nothing
        // of the save; then the file itself tells.
        if (settings.status() == QSettings::AccessError) {
            return std::nullopt;
        }
    }
    const ino_t after = scratch.Inode();
    if (after == 0 || after == before) {
        return std::nullopt;
    }
    return scratch.Content();
}

}  // namespace desktop
