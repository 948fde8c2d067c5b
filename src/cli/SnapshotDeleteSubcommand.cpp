// snapshot-delete SNAPSHOT: a snapshot's record, then the data no other snapshot holds.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "cli/VaultAccess.h"
#include "file/SnapshotFiles.h"
#include "file/Vault.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace qel::vkpr::cli {

// Deletes one snapshot from the Vault. The count it prints comes from Vault::remove.
class SnapshotDeleteSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("snapshot-delete"); }
    QString arguments() const override { return QStringLiteral("SNAPSHOT"); }
    QString summary() const override
    {
        return QCoreApplication::translate("vaultkeeper-cli", "remove a snapshot and the data no other snapshot holds");
    }

    void run(CliContext &context, const QStringList &args) override
    {
        if (args.size() != 1)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "snapshot-delete takes one snapshot"), CliError::Usage);
        file::Vault vault;
        // The snapshot is found before the Vault lock is taken, so an unknown name fails without
        // locking.
        const file::SnapshotRecord record = VaultAccess::find(vault, args.at(0));
        QString error;
        // The lock must succeed before remove runs. Either failure is raised with the Vault's own
        // error text.
        if (!vault.lock(&error))
            throw CliError(error);
        // removed starts at zero and is filled in by remove with the number of pieces of data no
        // other snapshot held.
        int removed = 0;
        if (!vault.remove(record.id, &error, &removed))
            throw CliError(error);
        context.print(QCoreApplication::translate("vaultkeeper-cli", "deleted snapshot %1 (%2 pieces of data no other snapshot held)").arg(record.id).arg(removed),
                      QJsonObject{{QStringLiteral("snapshot"), record.id}, {QStringLiteral("removedObjects"), removed}});
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::SnapshotDeleteSubcommand)
