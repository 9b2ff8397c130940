#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1String>
#include <QString>
#include <optional>

namespace desktop {

// QSettings' ini format over bytes already read, parsed here rather than by
// QSettings: QSettings reads only a file it opens by name, and it deserialises
// every @Variant(...) value it meets, recursively, which a hostile file nests
// deep enough to overflow the stack. Only plain texts are read; nothing is ever
// deserialised. Lines, quotes, escapes, comments and sections are read exactly
// as QSettings reads them, and what is written QSettings reads back.

// The text stored as name in [section]: the last one the file gives, as
// QSettings keeps it; nullopt when there is none or it is not a plain text (a
// list, a byte array, a serialised variant).
std::optional<QString> IniText(QByteArrayView ini, QLatin1String section, QLatin1String name);

// ini with name in [section] holding text, escaped as QSettings escapes it.
// Only that entry's line changes (another one for the same name goes): the
// rest, comments and lines QSettings could not read included, stays as it was.
// A new entry goes first in the last such section, or in a new one at the end.
// nullopt when the result would not read back as text.
std::optional<QByteArray> IniWithText(QByteArrayView ini, QLatin1String section, QLatin1String name,
                                      const QString& text);

}  // namespace desktop
