// Names of backup files: the keyboard model and the day, made unique in their folder.
#pragma once

#include <QDateTime>
#include <QDir>
#include <QString>

namespace qel::vkpr::file {

class BackupFileName
{
public:
    // "Ferro-B1_261213_1530.AL7": the model name trimmed, "_", the time as yyMMdd_HHmm, then a blank
    // and `note` when one is given ("Ferro-B1_261213_1530 before restore.AL7"), the backup extension.
    static QString dated(const QString &modelName, const QDateTime &time, const QString &note = QString());
    // `fileName`, else the first free "name(2).ext", "name(3).ext", ... in `dir`.
    static QString unused(const QDir &dir, const QString &fileName);
    // The unused dated name in `dir` for now and the current keyboard profile.
    static QString forNow(const QDir &dir, const QString &note = QString());
    // The note of the backup taken just before a restore.
    static QString beforeRestoreNote();
};

}
