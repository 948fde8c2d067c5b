// Shared fixtures of the package tests: archives built entry by entry, hostile ones included.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace packagetest {

using Entry = QPair<QString, QByteArray>;

// A ZIP archive written through minizip with exactly these entries (names taken as they are).
bool writeZip(const QString &path, const QList<Entry> &entries);
// An entry whose deflated data (about 1 MB) inflates to 1 GiB of zeros, declared in the archive
// as `declaredSize` bytes (with the CRC of that many zeros).
bool writeBomb(const QString &path, const QString &entryName, quint32 declaredSize,
               const QList<Entry> &before = {});
// Sets the uncompressed size every header of the archive claims for `entryName`.
bool patchClaimedSize(const QString &path, const QString &entryName, quint32 size);
// A "package.dat" text from its lines.
QByteArray indexText(const QStringList &lines);
QByteArray readAll(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);
// Runs a program to its end; its exit code (-1 when it could not run), output in `output`.
int run(const QString &program, const QStringList &args, QByteArray *output = nullptr);

}
