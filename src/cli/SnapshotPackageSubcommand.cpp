// snapshot-package SNAPSHOT FILE.PK7: a snapshot's areas as a package for the snapshot's model.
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

// Writes a snapshot as one package file for the snapshot's recorded model. The summary says an
// existing file is never overwritten.
class SnapshotPackageSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("snapshot-package"); }
    QString arguments() const override { return QStringLiteral("SNAPSHOT FILE.PK7"); }
    QString summary() const override
    {
        return QCoreApplication::translate("vaultkeeper-cli", "write a snapshot as a package for its model (never over a file)");
    }

    void run(CliContext &context, const QStringList &args) override
    {
        if (args.size() != 2)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "snapshot-package takes a snapshot and a package file"), CliError::Usage);
        const file::Vault vault;
        // Like snapshot-export, the lookup is findWithModel, and the package is built from the
        // returned record.
        const file::SnapshotRecord record = VaultAccess::findWithModel(vault, args.at(0));
        QString error;
        // Any write failure is raised with writePackage's own error text unchanged.
        if (!file::SnapshotFiles::writePackage(vault, record, args.at(1), &error))
            throw CliError(error);
        // The reported file count is the number of areas in the record, one file per area, rather
        // than a count returned by writePackage.
        context.print(QCoreApplication::translate("vaultkeeper-cli", "wrote %1 (%2 files for %3)").arg(args.at(1)).arg(record.areas.size()).arg(record.model),
                      QJsonObject{{QStringLiteral("file"), args.at(1)},
                                  {QStringLiteral("model"), record.model},
                                  {QStringLiteral("files"), record.areas.size()}});
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::SnapshotPackageSubcommand)
