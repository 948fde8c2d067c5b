// Names of backup files: the keyboard model and the day, made unique in their folder.
#pragma once

#include <QDate>
#include <QString>

namespace qel::vkpr::file {

class BackupFileName
{
public:
    // "Ferro-B1_261213.AL7": the model name trimmed, "_", the date as yyMMdd, the backup extension.
    static QString dated(const QString &modelName, const QDate &date);
    // The n-th name for a backup whose name `fileName` is taken: "name(n).ext".
    static QString numbered(const QString &fileName, int n);
    // The dated name for today and the current keyboard profile.
    static QString forToday();
};

}
