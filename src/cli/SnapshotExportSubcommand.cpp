// snapshot-export SNAPSHOT DIR: every area of a snapshot as an ordinary user data file in DIR.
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

// Writes every area of a snapshot as a user data file into DIR. The summary promises that existing
// files are never overwritten.
class SnapshotExportSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("snapshot-export"); }
    QString arguments() const override { return QStringLiteral("SNAPSHOT DIR"); }
    QString summary() const override
    {
        return QCoreApplication::translate("vaultkeeper-cli", "write every area of a snapshot as a user data file into DIR (never over a file)");
    }

    void run(CliContext &context, const QStringList &args) override
    {
        if (args.size() != 2)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "snapshot-export takes a snapshot and a folder"), CliError::Usage);
        const file::Vault vault;
        // The lookup here is findWithModel rather than the find used by snapshot-delete and
        // snapshot-diff.
        const file::SnapshotRecord record = VaultAccess::findWithModel(vault, args.at(0));
        QStringList paths;
        QString error;
        // On failure, paths holds the files already written, and the error reports how many, so a
        // partial export is visible.
        if (!file::SnapshotFiles::writeAll(vault, record, QDir(args.at(1)), &paths, &error))
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "exporting snapshot %1 stopped after %2 files: %3")
                               .arg(record.id)
                               .arg(paths.size())
                               .arg(error));
        // Success reports the file count; the JSON lists every written path.
        context.print(QCoreApplication::translate("vaultkeeper-cli", "exported snapshot %1 into %2 (%3 files)").arg(record.id, args.at(1)).arg(paths.size()),
                      QJsonObject{{QStringLiteral("snapshot"), record.id},
                                  {QStringLiteral("files"), QJsonArray::fromStringList(paths)}});
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::SnapshotExportSubcommand)
