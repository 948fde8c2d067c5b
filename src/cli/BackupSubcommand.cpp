// backup [FILE]: the keyboard's whole memory into a new backup file.
#include "cli/BackupSubcommand.h"

#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/TransferRunner.h"
#include "comm/WholeMemoryTransfer.h"
#include "file/BackupFileName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

namespace qel::vkpr::cli {

// Backs up the keyboard's whole memory into a new file and reports the result. backUp identifies
// the keyboard and refuses an existing target before any transfer, choosing the dated default name
// when no path is given. It then runs the whole-memory transfer through TransferRunner and passes
// the result to saveBackup, turning any failure into a CliError. run checks the argument count,
// calls backUp and prints the model, path and file size as both text and JSON.
QString BackupSubcommand::backUp(CliContext &context, const QString &requestedPath, const QString &note)
{
    const CliContext::Identity &id = context.identify();
    // Refused before anything is received: a backup never replaces another file.
    if (!requestedPath.isEmpty() && QFileInfo::exists(requestedPath))
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 exists; not overwritten").arg(requestedPath));
    // The default name comes from BackupFileName::forNow for the current folder and the note.
    const QString path = requestedPath.isEmpty() ? QDir::current().filePath(file::BackupFileName::forNow(QDir::current(), note))
                                                 : requestedPath;
    comm::KeyboardCommunicator &kb = context.communicator();
    // TransferRunner drives the transfer that registerBackup sets up on this communicator and
    // wiring; its QVariant result is what saveBackup writes.
    const QVariant result = TransferRunner::run(
        [&](const comm::KeyboardCommunicator::Wiring &wire) { return comm::WholeMemoryTransfer::registerBackup(kb, wire); },
        comm::WholeMemoryTransfer::backupTitle());
    const comm::WholeMemoryTransfer::Outcome outcome = comm::WholeMemoryTransfer::saveBackup(result, path);
    // An outcome with no text is reported as "cancelled".
    if (!outcome.ok)
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "backing up %1 failed, no file written: %2")
                           .arg(id.model.trimmed(), outcome.text().isEmpty() ? QCoreApplication::translate("vaultkeeper-cli", "cancelled") : outcome.text()));
    return path;
}

QString BackupSubcommand::name() const
{
    return QStringLiteral("backup");
}

QString BackupSubcommand::arguments() const
{
    return QStringLiteral("[FILE]");
}

QString BackupSubcommand::summary() const
{
    return QCoreApplication::translate("vaultkeeper-cli", "write the whole keyboard memory to a new file (default: MODEL_yyMMdd_HHmm.AL7 here)");
}

void BackupSubcommand::run(CliContext &context, const QStringList &args)
{
    if (args.size() > 1)
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "backup takes at most a file"), CliError::Usage);
    // args.value(0) is an empty string when no file was given, which selects the dated default
    // name.
    const QString path = backUp(context, args.value(0));
    const QString model = context.identify().model.trimmed();
    // The size is read back from the file that was just written.
    const qint64 bytes = QFileInfo(path).size();
    context.print(QCoreApplication::translate("vaultkeeper-cli", "backed up %1 into %2 (%3 bytes)").arg(model, path).arg(bytes),
                  QJsonObject{{QStringLiteral("model"), model}, {QStringLiteral("file"), path},
                              {QStringLiteral("bytes"), bytes}});
}

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::BackupSubcommand)
