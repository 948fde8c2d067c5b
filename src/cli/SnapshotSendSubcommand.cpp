// snapshot-send SNAPSHOT CATEGORY AREA [TARGET_AREA]: one area of a snapshot back to the keyboard,
// exactly as `send` sends a file (replace question, History keep).
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "cli/SendSubcommand.h"
#include "cli/TransferRunner.h"
#include "cli/VaultAccess.h"
#include "data/DataCategory.h"
#include "file/ScratchFolder.h"
#include "file/SnapshotFiles.h"
#include "file/Vault.h"

#include <QCoreApplication>

namespace qel::vkpr::cli {

// Sends one area of a snapshot back to the keyboard by staging it as a file and passing it to
// SendSubcommand::sendFile.
class SnapshotSendSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("snapshot-send"); }
    QString arguments() const override { return QStringLiteral("SNAPSHOT CATEGORY AREA [TARGET_AREA]"); }
    QString summary() const override
    {
        return QCoreApplication::translate("vaultkeeper-cli", "send an area of a snapshot back (to its own area or TARGET_AREA; occupied only with --yes)");
    }

    void run(CliContext &context, const QStringList &args) override
    {
        // Three or four arguments; the fourth, when present, is the target area.
        if (args.size() != 3 && args.size() != 4)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "snapshot-send takes a snapshot, a category, an area and optionally a target area"),
                           CliError::Usage);
        const file::Vault vault;
        const file::SnapshotRecord record = VaultAccess::find(vault, args.at(0));
        // The area is looked up in the snapshot by category and area text, before the keyboard is
        // asked for the category.
        const file::SnapshotRecord::Area &area = VaultAccess::area(record, args.at(1), args.at(2));
        data::DataCategory *category = context.categoryOnKeyboard(args.at(1));
        // args.value(3, args.at(2)) falls back to the snapshot's own area text. For example, with
        // "S 'voice' 5" the target is area 5, and with "S 'voice' 5 7" it is area 7.
        const int index = TransferRunner::areaIndex(context.identify().profile, category, args.value(3, args.at(2)));

        // The area goes out as the file a receive of it would have written, from a private folder.
        file::ScratchFolder staging;
        QString path;
        QString error;
        // The staging folder lives until run returns, after sendFile has finished, so the staged
        // file exists for the whole transfer.
        if (!staging.isValid())
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "no temporary folder for the area"));
        if (!file::SnapshotFiles::write(vault, record, area, QDir(staging.path()), &path, &error))
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "snapshot %1: %2").arg(record.id, error));
        // This description replaces the temporary path in every message sendFile prints, for
        // example "snapshot ID VOICE area 5".
        const QString shown = QCoreApplication::translate("vaultkeeper-cli", "snapshot %1 %2 area %3")
                                  .arg(record.id, category->upperName())
                                  .arg(area.areaNumber);
        SendSubcommand::sendFile(context, category, index, path, shown);
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::SnapshotSendSubcommand)
