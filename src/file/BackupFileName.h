// Names of backup files: the keyboard model and the day, made unique in their folder.
#pragma once

#include <QDateTime>
#include <QString>

namespace qel::vkpr::file {

class BackupFileName
{
public:
    // "Ferro-B1_261213_1530.AL7": the model name trimmed, "_", the time as yyMMdd_HHmm, then a blank
    // and `note` when one is given ("Ferro-B1_261213_1530 before restore.AL7"), the backup extension.
    static QString dated(const QString &modelName, const QDateTime &time, const QString &note = QString());
    // The n-th name for a backup whose name `fileName` is taken: "name(n).ext".
    static QString numbered(const QString &fileName, int n);
    // The dated name for now and the current keyboard profile; a name taken when the backup is
    // written moves on to numbered() ones then, never checked before.
    static QString forNow(const QString &note = QString());
    // The note of the backup taken just before a restore.
    static QString beforeRestoreNote();
};

}
