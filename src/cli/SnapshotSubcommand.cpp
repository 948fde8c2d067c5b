// snapshot: every occupied area of the keyboard into the Vault as one new snapshot.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "cli/TransferRunner.h"
#include "cli/VaultAccess.h"
#include "comm/SnapshotTaker.h"
#include "file/Vault.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace qel::vkpr::cli {

// Takes a new snapshot of every occupied area through SnapshotTaker, which stores it in the Vault.
class SnapshotSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("snapshot"); }
    QString arguments() const override { return QString(); }
    QString summary() const override
    {
        return QCoreApplication::translate("vaultkeeper-cli", "keep every occupied area in the Vault as a new snapshot");
    }

    void run(CliContext &context, const QStringList &args) override
    {
        // The only accepted form is without arguments.
        if (!args.isEmpty())
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "snapshot takes no arguments"), CliError::Usage);
        // The keyboard is identified before the Vault is opened and the taker is run.
        context.identify();
        comm::KeyboardCommunicator &kb = context.communicator();
        file::Vault vault;
        comm::SnapshotTaker taker(kb, vault);
        TransferRunner::run(taker, kb, comm::SnapshotTaker::title());
        const comm::SnapshotTaker::Outcome &outcome = taker.outcome();
        // Cancellation is checked before ok, so a cancelled run gets its own message rather than
        // the outcome text.
        if (outcome.cancelled)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "snapshot cancelled; nothing kept"));
        if (!outcome.ok)
            throw CliError(outcome.text());
        const file::SnapshotRecord &record = outcome.record;
        QJsonObject json = VaultAccess::summary(record);
        // The JSON adds addedBytes to the record summary. It can be smaller than totalSize(),
        // which counts every area's bytes.
        json.insert(QStringLiteral("added"), outcome.addedBytes);
        context.print(QCoreApplication::translate("vaultkeeper-cli", "snapshot %1 of the %2: %3 areas, %4 bytes (%5 bytes new in the Vault)")
                          .arg(record.id, record.model)
                          .arg(record.areas.size())
                          .arg(record.totalSize())
                          .arg(outcome.addedBytes),
                      json);
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::SnapshotSubcommand)
