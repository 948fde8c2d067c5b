// Snapshot look-up and presentation for the command-line tool.
#include "cli/VaultAccess.h"

#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "data/DataCategory.h"
#include "file/SnapshotFiles.h"
#include "file/Vault.h"

#include <QCoreApplication>

namespace qel::vkpr::cli {

file::SnapshotRecord VaultAccess::find(const file::Vault &vault, const QString &idOrPrefix)
{
    file::SnapshotRecord record;
    QString error;
    // The vault's own error text is the whole message.
    if (!vault.find(idOrPrefix, &record, &error))
        throw CliError(error);
    return record;
}

file::SnapshotRecord VaultAccess::findWithModel(const file::Vault &vault, const QString &idOrPrefix)
{
    file::SnapshotRecord record = find(vault, idOrPrefix);
    // A record whose model useModelOf does not accept is refused before any file name or check
    // depends on that model.
    if (!file::SnapshotFiles::useModelOf(record))
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "snapshot %1 is of the unknown model %2").arg(record.id, record.model));
    return record;
}

const file::SnapshotRecord::Area &VaultAccess::area(const file::SnapshotRecord &record, const QString &category,
                                                    const QString &number)
{
    // Compared by pointer with each area's category below.
    const data::DataCategory *wanted = CliContext::categoryNamed(category);
    bool ok = false;
    const int n = number.toInt(&ok);
    // A text that is not a number is a usage error; a number the snapshot does not hold is
    // reported below without the usage kind.
    if (!ok)
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "\"%1\" is no area number").arg(number), CliError::Usage);
    // Linear search returning the first match; the reference points into record.areas and is valid
    // only while the caller's record lives.
    for (const file::SnapshotRecord::Area &area : record.areas) {
        if (area.category == wanted && area.areaNumber == n)
            return area;
    }
    throw CliError(QCoreApplication::translate("vaultkeeper-cli", "snapshot %1 holds no %2 area %3").arg(record.id, wanted->upperName()).arg(n));
}

QString VaultAccess::shownTime(const file::SnapshotRecord &record)
{
    // Converted to local time for listings, while summary gives the stored time as an ISO date.
    return record.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QJsonObject VaultAccess::summary(const file::SnapshotRecord &record)
{
    // "areas" is the number of areas and "bytes" the record's totalSize.
    return QJsonObject{{QStringLiteral("id"), record.id},
                       {QStringLiteral("time"), record.time.toString(Qt::ISODate)},
                       {QStringLiteral("model"), record.model},
                       {QStringLiteral("identifier"), record.identifier},
                       {QStringLiteral("areas"), record.areas.size()},
                       {QStringLiteral("bytes"), record.totalSize()}};
}

}
