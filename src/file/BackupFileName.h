// Names of backup files: the keyboard model and the day, made unique in their folder.
#pragma once

#include <QDate>
#include <QDir>
#include <QString>

namespace qel::vkpr::file {

class BackupFileName
{
public:
    // "Ferro-B1_261213.AL7": the model name trimmed, "_", the date as yyMMdd, the backup extension.
    static QString dated(const QString &modelName, const QDate &date);
    // `fileName`, else the first free "name(2).ext", "name(3).ext", ... in `dir`.
    static QString unused(const QDir &dir, const QString &fileName);
    // The unused dated name in `dir` for today and the current keyboard profile.
    static QString forToday(const QDir &dir);
};

}
