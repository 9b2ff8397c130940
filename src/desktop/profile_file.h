#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <optional>

namespace desktop {

// The settings file as one read finds it: the regular file that the profile's
// path ends at (through links of the user's own, see TrustedPath), what it held and what it is on
// disk, all taken from one descriptor, so that what is parsed and what a save replaces are the file
// that was looked at, whatever the path names a moment later.
struct ProfileFile {
    QString path;  // the regular file itself, its links resolved
    QByteArray content;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

// What path names when that is a regular file of at most 1 MiB, a link to one
// included. It is opened once and without waiting: a FIFO put there opens at
// once and is turned away by what the open file is. nullopt for anything else.
std::optional<ProfileFile> ReadProfileFile(const QString& path);

// Puts content in the place of file: a new file with file's permissions is
// written beside it and renamed over it, so what is there is never opened for
// writing, and only the very file that was read is ever replaced. When that file
// is gone, may not be written by this user, or anything fails, the file stays as
// it was and the content is lost: nobody is there to be told.
void ReplaceProfileFile(const ProfileFile& file, const QByteArray& content);

}  // namespace desktop
