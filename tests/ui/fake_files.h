#pragma once

#include <QByteArray>
#include <QString>

// What the settings tests put where the profile and its lock belong; the folders
// on the way are made as needed.

void WriteFakeFile(const QString& path, const QByteArray& content);

// A FIFO also stands in for a device: neither is a regular file, and a save that
// replaced it would show as a regular file in its place.
void MakeFakeFifo(const QString& path);
