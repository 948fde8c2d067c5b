// Names of backup files.
#include "file/BackupFileName.h"

#include "data/AllDataCategory.h"
#include "data/KeyboardInfo.h"

#include <QFileInfo>

namespace qel::vkpr::file {

QString BackupFileName::dated(const QString &modelName, const QDateTime &time, const QString &note)
{
    // The name comes from our own profiles, but a separator would still make it a path.
    QString model = modelName.trimmed();
    model.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    QString name = model + QLatin1Char('_') + time.toString(QStringLiteral("yyMMdd_HHmm"));
    if (!note.isEmpty())
        name += QLatin1Char(' ') + note;
    return name + data::AllDataCategory::instance()->fileExtension();
}

QString BackupFileName::unused(const QDir &dir, const QString &fileName)
{
    if (!QFileInfo::exists(dir.filePath(fileName)))
        return fileName;
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1(%2)%3").arg(base).arg(n).arg(suffix);
        if (!QFileInfo::exists(dir.filePath(candidate)))
            return candidate;
    }
}

QString BackupFileName::forNow(const QDir &dir, const QString &note)
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    const QString model = profile ? profile->modelName() : data::KeyboardInfo::currentModelName();
    return unused(dir, dated(model, QDateTime::currentDateTime(), note));
}

QString BackupFileName::beforeRestoreNote()
{
    // Part of a file name: the same in every language, so that it is found by name.
    return QStringLiteral("before restore");
}

}
