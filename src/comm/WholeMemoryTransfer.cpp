// The shared steps of a backup and a restore.
#include "comm/WholeMemoryTransfer.h"

#include "comm/BulkReceiveCommandResult.h"
#include "comm/BulkSendCommandResult.h"
#include "data/AllDataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/AbstractFile.h"
#include "file/AllDataFile.h"
#include "file/FileResult.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace qel::vkpr::comm {

namespace {

int layoutAreaCount()
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    return profile ? profile->backupAreaSizes().size() : 0;
}

QString fileResultText(int result, const QString &path)
{
    switch (result) {
    case file::FileResult::CannotRead: return QCoreApplication::translate("WholeMemoryTransfer", "%1 cannot be read.").arg(path);
    case file::FileResult::CannotWrite: return QCoreApplication::translate("WholeMemoryTransfer", "%1 cannot be written (it exists, or the disk is full).").arg(path);
    case file::FileResult::ModelMismatch: return QCoreApplication::translate("WholeMemoryTransfer", "%1 is a backup of another keyboard model.").arg(path);
    default: return QCoreApplication::translate("WholeMemoryTransfer", "%1 is no complete backup of this keyboard.").arg(path);
    }
}

}

QString WholeMemoryTransfer::Outcome::text() const
{
    if (ok)
        return {};
    if (fileResult != file::FileResult::Success)
        return fileResultText(fileResult, path);
    QString sentence = CommandErrorCode::message(error);
    if (!sentence.isEmpty())
        sentence += QLatin1Char('.');
    if (partlyRestored()) {
        if (!sentence.isEmpty())
            sentence += QLatin1Char(' ');
        sentence += QCoreApplication::translate("WholeMemoryTransfer", "The restore stopped at memory area %1 of %2: the keyboard now holds a partly restored "
                       "memory. Run the restore again.")
                        .arg(reachedArea + 1)
                        .arg(areaCount);
    }
    return sentence;
}

QString WholeMemoryTransfer::backupTitle()
{
    return QCoreApplication::translate("WholeMemoryTransfer", "Receiving Backup");
}

QString WholeMemoryTransfer::restoreTitle(const QString &fileName)
{
    return QCoreApplication::translate("WholeMemoryTransfer", "Restoring \"%1\"").arg(fileName);
}

QSharedPointer<AbstractCommand> WholeMemoryTransfer::registerBackup(KeyboardCommunicator &communicator,
                                                                    const KeyboardCommunicator::Wiring &wire)
{
    return communicator.registerAllDataBulkReceiveCommand(backupTitle(), wire);
}

WholeMemoryTransfer::Outcome WholeMemoryTransfer::saveBackup(const QVariant &result, const QString &path, bool numbered)
{
    Outcome outcome;
    outcome.path = path;
    outcome.areaCount = layoutAreaCount();
    const auto received = result.value<BulkReceiveCommandResult>();
    if (!received.succeeded) {
        outcome.error = received.error == CommandErrorCode::NoError ? CommandErrorCode::CommunicationError
                                                                    : received.error;
        return outcome;
    }
    QString saved;
    outcome.fileResult = file::AllDataFile::saveNew(received.data, path, numbered, &saved);
    if (!saved.isEmpty())
        outcome.path = saved;
    outcome.bytes = received.data.size();
    outcome.ok = outcome.fileResult == file::FileResult::Success;
    return outcome;
}

WholeMemoryTransfer::Outcome WholeMemoryTransfer::prepareRestore(const QString &path, QByteArray *payload)
{
    Outcome outcome;
    outcome.path = path;
    outcome.areaCount = layoutAreaCount();
    const file::AbstractFile::Prepared prepared = file::AbstractFile::prepareForSending(
        data::AllDataCategory::instance(), data::KeyboardInfo::currentModelName().trimmed(), path);
    outcome.fileResult = prepared.result;
    outcome.ok = prepared.result == file::FileResult::Success;
    if (outcome.ok) {
        *payload = prepared.file->data;
        outcome.bytes = payload->size();
    }
    return outcome;
}

QSharedPointer<AbstractCommand> WholeMemoryTransfer::registerRestore(KeyboardCommunicator &communicator,
                                                                     const QByteArray &payload,
                                                                     const QString &fileName,
                                                                     const KeyboardCommunicator::Wiring &wire)
{
    return communicator.registerAllDataBulkSendCommand(payload, restoreTitle(fileName), wire);
}

WholeMemoryTransfer::Outcome WholeMemoryTransfer::restoreOutcome(const QVariant &result, const QString &path)
{
    Outcome outcome;
    outcome.path = path;
    outcome.areaCount = layoutAreaCount();
    if (!result.canConvert<BulkSendCommandResult>()) {
        outcome.error = CommandErrorCode::CommunicationError;
        return outcome;
    }
    const auto sent = result.value<BulkSendCommandResult>();
    outcome.error = sent.error;
    outcome.ok = sent.error == CommandErrorCode::NoError;
    outcome.reachedArea = outcome.ok ? -1 : sent.area;
    outcome.bytes = QFileInfo(path).size();
    return outcome;
}

}
