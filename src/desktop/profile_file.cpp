#include "desktop/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>

#include "base/regular_file.h"
#include "desktop/trusted_path.h"

namespace desktop {

namespace {

// The file holds four short values; one larger than this was not written by
// this program, and reading it whole could take as long and as much memory as
// it is large.
constexpr std::size_t kLargestProfile = std::size_t{1} << 20;

// Whether path itself (not a link's target) is the regular file device/inode.
bool IsTheFile(const QByteArray& path, dev_t device, ino_t inode) {
    struct stat info {};
    return lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == device &&
           info.st_ino == inode;
}

// A file that root saves for its user, as sudo with the user's HOME does, stays
// the user's, as editors keep it: the owner and group where the process may set
// them, else the group alone.
void KeepOwner(int fd, const struct stat& fresh, const ProfileFile& old) {
    if ((fresh.st_uid != old.owner || fresh.st_gid != old.group) &&
        fchown(fd, old.owner, old.group) != 0) {
        // Best effort: where even the group may not be set, the file stays the saver's.
        // Fortified glibc warns of an unused result, which a (void) cast does not silence.
        [[maybe_unused]] const int groupKept = fchown(fd, static_cast<uid_t>(-1), old.group);
    }
}

// Writes content to a new file beside target with the owner and permissions of
// old; its path and what it is, or nullopt.
std::optional<ProfileFile> WriteBeside(const QByteArray& target, const QByteArray& content,
                                       const ProfileFile& old) {
    QByteArray name = target + ".XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    QFile file;
    struct stat info {};
    bool written = file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) &&
                   file.write(content) == content.size() && file.flush() && fstat(fd, &info) == 0;
    if (written) {
        // The owner first: a change of owner clears the set-id bits of the mode.
        KeepOwner(fd, info, old);
        written = fchmod(fd, old.mode & 07777) == 0 && fsync(fd) == 0 && fstat(fd, &info) == 0;
    }
    if (file.isOpen()) {
        file.close();
    } else {
        close(fd);
    }
    if (!written) {
        unlink(name.constData());
        return std::nullopt;
    }
    return ProfileFile{QFile::decodeName(name),
                       {},
                       info.st_dev,
                       info.st_ino,
                       info.st_mode,
                       info.st_uid,
                       info.st_gid};
}

// After the new file and the target have changed names in one step, fresh names
// what stood at the target, so nothing is lost: the file that was read goes, and
// anything else (renamed there meanwhile) is put back.
void SettleExchange(const QByteArray& fresh, const QByteArray& target, const ProfileFile& old,
                    const ProfileFile& written) {
    if (IsTheFile(fresh, old.device, old.inode)) {
        unlink(fresh.constData());
        return;
    }
    if (renameat2(AT_FDCWD, fresh.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) ==
            0 &&
        IsTheFile(fresh, written.device, written.inode)) {
        unlink(fresh.constData());
    }
}

}  // namespace

std::optional<ProfileFile> ReadProfileFile(const QString& path) {
    const std::optional<QByteArray> trusted = TrustedPath(QFile::encodeName(path));
    if (!trusted) {
        return std::nullopt;
    }
    const base::RegularFile file(trusted->toStdString());
    std::string content;
    if (!file.Id() || file.Read(kLargestProfile, content) != base::RegularFile::Outcome::Read) {
        return std::nullopt;
    }
    ProfileFile profile{QFile::decodeName(*trusted),
                        QByteArray(content.data(), static_cast<qsizetype>(content.size())),
                        file.Id()->device, file.Id()->inode, 0};
    // The permissions a save carries over are those of the file read. When the
    // path has moved on to another file meanwhile, what was read still counts,
    // but no save may replace what is there now.
    struct stat info {};
    const QByteArray resolved = QFile::encodeName(profile.path);
    if (IsTheFile(resolved, profile.device, profile.inode) &&
        lstat(resolved.constData(), &info) == 0) {
        profile.mode = info.st_mode;
        profile.owner = info.st_uid;
        profile.group = info.st_gid;
    } else {
        profile.path.clear();
    }
    return profile;
}

void ReplaceProfileFile(const ProfileFile& file, const QByteArray& content) {
    const QByteArray target = QFile::encodeName(file.path);
    // A file this user may not write keeps its values, though its folder would
    // let a new one take its place.
    if (file.path.isEmpty() || faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
        return;
    }
    const std::optional<ProfileFile> written = WriteBeside(target, content, file);
    if (!written) {
        return;
    }
    const QByteArray fresh = QFile::encodeName(written->path);
    if (renameat2(AT_FDCWD, fresh.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) ==
        0) {
        SettleExchange(fresh, target, file, *written);
        return;
    }
    // A file system that cannot exchange two names gets a plain rename after a
    // last look at the target.
    if ((errno != EINVAL && errno != ENOSYS) || !IsTheFile(target, file.device, file.inode) ||
        rename(fresh.constData(), target.constData()) != 0) {
        unlink(fresh.constData());
    }
}

}  // namespace desktop
