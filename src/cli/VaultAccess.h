// What the Vault's subcommands share: finding a snapshot by what the user typed, and how a
// snapshot and its areas are shown.
#pragma once

#include "file/SnapshotRecord.h"

#include <QJsonObject>
#include <QString>

namespace qel::vkpr::file {
class Vault;
}

namespace qel::vkpr::cli {

class VaultAccess
{
public:
    // The snapshot named by its id or a unique start of it; throws CliError otherwise.
    static file::SnapshotRecord find(const file::Vault &vault, const QString &idOrPrefix);
    // The same, with the snapshot's model made the current one (for file names and checks).
    static file::SnapshotRecord findWithModel(const file::Vault &vault, const QString &idOrPrefix);
    // The area of a snapshot given as the user types it: category name and area number.
    static const file::SnapshotRecord::Area &area(const file::SnapshotRecord &record, const QString &category,
                                                  const QString &number);
    // Local date and time as listings show it.
    static QString shownTime(const file::SnapshotRecord &record);
    static QJsonObject summary(const file::SnapshotRecord &record);
};

}
