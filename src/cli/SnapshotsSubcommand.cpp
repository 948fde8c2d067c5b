// snapshots: the Vault's snapshots, newest first; damaged records are named on stderr.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "cli/VaultAccess.h"
#include "file/Vault.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTextStream>

namespace qel::vkpr::cli {

// Lists the Vault's snapshots read-only, one formatted line and one JSON summary each.
class SnapshotsSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("snapshots"); }
    QString arguments() const override { return QString(); }
    QString summary() const override { return QCoreApplication::translate("vaultkeeper-cli", "list the snapshots in the Vault, newest first"); }

    void run(CliContext &context, const QStringList &args) override
    {
        if (!args.isEmpty())
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "snapshots takes no arguments"), CliError::Usage);
        const file::Vault vault;
        QList<file::Vault::Damaged> damaged;
        // Records that cannot be read are left out of the list and returned in damaged instead.
        const QList<file::SnapshotRecord> records = vault.snapshots(&damaged);
        // Each damaged record is named on stderr, separately from what context.print outputs, and
        // the listing goes on without it.
        for (const file::Vault::Damaged &d : damaged)
            QTextStream(stderr) << QCoreApplication::translate("vaultkeeper-cli", "skipped damaged snapshot record %1: %2").arg(d.fileName, d.reason)
                                << '\n';
        // The header spacing matches the field widths below: ID and date in 19 columns
        // left-aligned, model in 10, areas and bytes right-aligned in 5 and 10.
        QString text = QStringLiteral("SNAPSHOT            DATE                MODEL      AREAS      BYTES\n");
        QJsonArray json;
        for (const file::SnapshotRecord &record : records) {
            text += QStringLiteral("%1 %2 %3 %4 %5\n")
                        .arg(record.id, -19)
                        .arg(VaultAccess::shownTime(record), -19)
                        .arg(record.model, -10)
                        .arg(record.areas.size(), 5)
                        .arg(record.totalSize(), 10);
            json.append(VaultAccess::summary(record));
        }
        // An empty Vault prints only the header and an empty JSON array.
        context.print(text, json);
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::SnapshotsSubcommand)
