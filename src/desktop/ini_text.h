#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace desktop {

// QSettings' ini format over bytes already read. QSettings reads and writes only
// a file it opens by name, so the bytes are handed to it in a file of a private
// temporary folder, where nothing else can change them; what it reads and
// writes is exactly what it would read from and write to the profile itself.

// The value at key ("section/name"); an invalid QVariant when it is absent.
QVariant IniValue(const QByteArray& ini, const QString& key);

// ini as QSettings writes it with key set to value, every other section and
// value kept; nullopt when the bytes could not be rewritten.
std::optional<QByteArray> IniWithValue(const QByteArray& ini, const QString& key,
                                       const QVariant& value);

}  // namespace desktop
