#include "desktop/regular_file.h"

#include <QFile>
#include <string>

namespace desktop {
namespace {

// The bytes the file system knows the path by.
std::string FileName(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

PathKind KindOfPath(const QString& path, Links links) {
    return base::KindOfPath(FileName(path), links);
}

std::optional<QByteArray> ReadRegularFile(const QString& path) {
    const std::optional<std::string> content = base::ReadRegularFile(FileName(path));
    if (!content) {
        return std::nullopt;
    }
    return QByteArray(content->data(), static_cast<qsizetype>(content->size()));
}

}  // namespace desktop
