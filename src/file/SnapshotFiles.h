// A snapshot's areas as ordinary user data files: named as a receive names them, written through
// the one atomic write and never over another file. Used by exports, packages, sends and drags.
#pragma once

#include "file/SnapshotRecord.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace qel::vkpr::file {

class Vault;

class SnapshotFiles
{
public:
    // The file name a receive of this area from the snapshot's keyboard would get.
    static QString fileName(const SnapshotRecord &record, const SnapshotRecord::Area &area);
    // Writes one area into `dir` under a free name; false with `error` when the object is missing
    // or damaged or the file cannot be written. `path` is the file written.
    static bool write(const Vault &vault, const SnapshotRecord &record, const SnapshotRecord::Area &area,
                      const QDir &dir, QString *path, QString *error);
    // Every area into `dir` (made when missing), one file each; stops at the first failure.
    static bool writeAll(const Vault &vault, const SnapshotRecord &record, const QDir &dir, QStringList *paths,
                         QString *error);
    // A package for the snapshot's model holding every area, at `packagePath` (never over a file).
    static bool writePackage(const Vault &vault, const SnapshotRecord &record, const QString &packagePath,
                             QString *error);
    // Makes the snapshot's model the current profile (for names and checks without a keyboard);
    // false when the model is not known.
    static bool useModelOf(const SnapshotRecord &record);
};

}
