#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "base/regular_file.h"

namespace desktop {

// Settings and desktop files are read only when they are regular files; base's reader,
// for paths as Qt holds them.
using base::Links;
using base::PathKind;

// With Links::DoNotFollow a symbolic link itself counts as Other.
PathKind KindOfPath(const QString& path, Links links = Links::Follow);

// The whole content of path when it is a regular file; nullopt for anything else,
// and never a wait.
std::optional<QByteArray> ReadRegularFile(const QString& path);

}  // namespace desktop
