#include "desktop/trusted_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <algorithm>
#include <climits>
#include <deque>

namespace desktop {

namespace {

// As many as the kernel follows in one lookup.
constexpr int kMostLinks = 40;

void PushFront(std::deque<QByteArray>& pending, const QByteArray& path) {
    const QList<QByteArray> names = path.split('/');
    pending.insert(pending.begin(), names.begin(), names.end());
}

bool MayFollow(const struct stat& link, const QByteArray& folder) {
    struct stat holder {};
    return link.st_uid == geteuid() || link.st_uid == 0 ||
           (lstat(folder.isEmpty() ? "/" : folder.constData(), &holder) == 0 &&
            link.st_uid == holder.st_uid);
}

}  // namespace

std::optional<QByteArray> TrustedPath(const QByteArray& path) {
    std::deque<QByteArray> pending;
    PushFront(pending, path);
    QByteArray resolved;  // the part looked at, free of links; empty for "/"
    if (!path.startsWith('/')) {
        resolved = QFile::encodeName(QDir::currentPath());
    }
    int links = 0;
    while (!pending.empty()) {
        const QByteArray name = pending.front();
        pending.pop_front();
        if (name.isEmpty() || name == ".") {
            continue;
        }
        if (name == "..") {
            resolved.truncate(std::max<qsizetype>(resolved.lastIndexOf('/'), 0));
            continue;
        }
        const QByteArray next = resolved + '/' + name;
        struct stat info {};
        if (lstat(next.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            resolved = next;
            continue;
        }
        if (++links > kMostLinks || !MayFollow(info, resolved)) {
            return std::nullopt;
        }
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = readlink(next.constData(), target.data(), target.size());
        if (length <= 0 || length >= target.size()) {
            return std::nullopt;
        }
        target.truncate(length);
        PushFront(pending, target);
        if (target.startsWith('/')) {
            resolved.clear();
        }
    }
    return resolved.isEmpty() ? QByteArray("/") : resolved;
}

}  // namespace desktop
