// restore FILE: a backup file back into the keyboard's whole memory (only with --yes), checked
// against its checksum file before and read back after.
#include "cli/BackupSubcommand.h"
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "cli/TransferRunner.h"
#include "comm/RestoreSeries.h"
#include "comm/WholeMemoryTransfer.h"
#include "file/BackupFileName.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>

namespace qel::vkpr::cli {

// The restore subcommand, registered by the VK_CLI_SUBCOMMAND line at the end. Its run() checks
// the arguments and consent, prepares the payload from the file, takes an optional safety backup,
// and only then drives a RestoreSeries through TransferRunner.
class RestoreSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("restore"); }
    QString arguments() const override { return QStringLiteral("FILE"); }
    QString summary() const override
    {
        return QCoreApplication::translate("vaultkeeper-cli", "replace the whole keyboard memory with a backup (needs --yes; --backup-first)");
    }
    QList<QCommandLineOption> options() const override
    {
        // --yes is declared by send and shared.
        return {{QStringLiteral("backup-first"),
                 QCoreApplication::translate("vaultkeeper-cli", "restore: back the keyboard up into a new file here first; restore only if it was saved.")},
                {QStringLiteral("unverified"),
                 QCoreApplication::translate("vaultkeeper-cli", "restore: also restore a backup that has no checksum file (FILE.sha256), which cannot be checked.")},
                {QStringLiteral("no-verify"),
                 QCoreApplication::translate("vaultkeeper-cli", "restore: do not read the memory back afterwards to compare it with the backup.")}};
    }

    void run(CliContext &context, const QStringList &args) override
    {
        // Both refusals below come before anything touches the keyboard, so a wrong call or a
        // missing --yes leaves the device and the file untouched.
        if (args.size() != 1)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "restore takes a backup file"), CliError::Usage);
        if (!context.parser().isSet(QStringLiteral("yes")))
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "restore replaces everything on the keyboard; nothing done (--yes restores, "
                                          "--backup-first keeps a backup of it first)"));
        const QString path = args.at(0);
        // The keyboard is identified before the backup file is prepared, and the model it reports
        // is used again in the final message and JSON.
        context.identify();
        QByteArray payload;
        // prepareRestore fills payload with the bytes to send. The last argument lets a backup
        // without its checksum file through, but only when --unverified was given.
        const comm::WholeMemoryTransfer::Outcome prepared = comm::WholeMemoryTransfer::prepareRestore(
            path, &payload, context.parser().isSet(QStringLiteral("unverified")));
        // This is tested before ok, so a backup that only lacks its checksum file gets the hint
        // about --unverified rather than the generic refusal.
        if (prepared.needsUnverifiedConsent())
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "nothing restored: %1 (--unverified restores it unchecked)").arg(prepared.text()));
        if (!prepared.ok)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "nothing restored: %1").arg(prepared.text()));

        QString backupPath;
        // The safety backup is made before the restore series starts. backupPath stays empty
        // without --backup-first, and the series and the report both rely on that emptiness.
        if (context.parser().isSet(QStringLiteral("backup-first")))
            backupPath = BackupSubcommand::backUp(context, QString(), file::BackupFileName::beforeRestoreNote());

        comm::KeyboardCommunicator &kb = context.communicator();
        const QString fileName = QFileInfo(path).fileName();
        // Read-back after writing is on by default; --no-verify turns it off. The same flag is
        // reported as "verified" in the JSON.
        const bool verify = !context.parser().isSet(QStringLiteral("no-verify"));
        comm::RestoreSeries series(kb, path, payload);
        series.setVerify(verify);
        series.setSafetyBackup(backupPath);
        // TransferRunner::run drives the series to its end. The result is read from
        // series.outcome() only afterwards.
        TransferRunner::run(series, kb, comm::WholeMemoryTransfer::restoreTitle(fileName));
        const comm::WholeMemoryTransfer::Outcome &outcome = series.outcome();
        // A failed outcome with no text is reported as "cancelled".
        if (!outcome.ok)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "restoring %1 failed: %2")
                               .arg(path, outcome.text().isEmpty() ? QCoreApplication::translate("vaultkeeper-cli", "cancelled") : outcome.text()));
        QJsonObject json{{QStringLiteral("model"), context.identify().model.trimmed()},
                         {QStringLiteral("file"), path},
                         {QStringLiteral("bytes"), payload.size()},
                         {QStringLiteral("verified"), verify}};
        // The "backup" key appears only when a safety backup was actually made, matching the
        // choice between the two messages below.
        if (!backupPath.isEmpty())
            json.insert(QStringLiteral("backup"), backupPath);
        context.print(backupPath.isEmpty()
                          ? QCoreApplication::translate("vaultkeeper-cli", "restored %1 from %2").arg(context.identify().model.trimmed(), path)
                          : QCoreApplication::translate("vaultkeeper-cli", "backed up into %1, then restored %2 from %3")
                                .arg(backupPath, context.identify().model.trimmed(), path),
                      json);
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::RestoreSubcommand)
