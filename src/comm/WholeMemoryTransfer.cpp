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
#include <QFile>
#include <QFileInfo>

namespace qel::vkpr::comm {

namespace {

// The number of memory areas in the current profile's backup layout, or 0 when no profile is
// current. Every Outcome stores it as areaCount so that text() can say "area n of m".
int layoutAreaCount()
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    return profile ? profile->backupAreaSizes().size() : 0;
}

// Turns a FileResult code into a sentence naming the file. Any code without its own case, such as
// a format error, reads as an incomplete backup of this keyboard.
QString fileResultText(int result, const QString &path)
{
    switch (result) {
    case file::FileResult::CannotRead: return QCoreApplication::translate("WholeMemoryTransfer", "%1 cannot be read.").arg(path);
    case file::FileResult::CannotWrite: return QCoreApplication::translate("WholeMemoryTransfer", "%1 cannot be written (it exists, or the disk is full).").arg(path);
    case file::FileResult::ModelMismatch: return QCoreApplication::translate("WholeMemoryTransfer", "%1 is a backup of another keyboard model.").arg(path);
    default: return QCoreApplication::translate("WholeMemoryTransfer", "%1 is no complete backup of this keyboard.").arg(path);
    }
}

// A sentence for a checksum state that stops a restore or makes it risky. The checksum file is
// named by its file name only, next to the full path of the backup. Matches gives an empty string.
QString checksumText(file::BackupChecksum::State state, const QString &path)
{
    const QString sidecar = QFileInfo(file::BackupChecksum::sidecarPath(path)).fileName();
    switch (state) {
    case file::BackupChecksum::State::Mismatch:
        return QCoreApplication::translate("WholeMemoryTransfer", "%1 does not match its checksum file %2: the backup is damaged and is not restored.")
            .arg(path, sidecar);
    case file::BackupChecksum::State::Unreadable:
        return QCoreApplication::translate("WholeMemoryTransfer", "The checksum file %2 of %1 cannot be read, so the backup cannot be checked; it is not restored.")
            .arg(path, sidecar);
    case file::BackupChecksum::State::Missing:
        return QCoreApplication::translate("WholeMemoryTransfer", "%1 has no checksum file (%2), so it cannot be checked: if it is damaged, restoring it "
                                           "replaces everything on the keyboard with damaged data.")
            .arg(path, sidecar);
    case file::BackupChecksum::State::Matches: break;
    }
    return {};
}

// Turns 0-based area indexes into the 1-based numbers the user sees: {0, 3} becomes "1, 4".
QString areaList(const QList<int> &areas)
{
    QStringList numbers;
    for (int area : areas)
        numbers << QString::number(area + 1);
    return numbers.join(QStringLiteral(", "));
}

}

// Names one cause, checked in this order: a checksum problem, then a file problem, and only then
// the command error. The sentences on a partial restore, a failed read-back, differing areas and
// the safety backup are appended after the command error. prepareRestore resets checksum to
// Matches when the file's own fault should be the one named, so this order decides which message
// the user reads.
QString WholeMemoryTransfer::Outcome::text() const
{
    if (ok)
        return {};
    if (checksum != file::BackupChecksum::State::Matches)
        return checksumText(checksum, path);
    if (fileResult != file::FileResult::Success)
        return fileResultText(fileResult, path);
    // The full stop is added only to a non-empty message, so an error without a message leaves
    // just the later sentences, joined by single spaces.
    QString sentence = CommandErrorCode::message(error);
    if (!sentence.isEmpty())
        sentence += QLatin1Char('.');
    const auto add = [&sentence](const QString &more) {
        if (!sentence.isEmpty())
            sentence += QLatin1Char(' ');
        sentence += more;
    };
    // With reachedArea 2 and areaCount 10, this reads "memory area 3 of 10".
    if (partlyRestored())
        add(QCoreApplication::translate("WholeMemoryTransfer", "The restore stopped at memory area %1 of %2: the keyboard now holds a partly restored "
                       "memory. Run the restore again.")
                .arg(reachedArea + 1)
                .arg(areaCount));
    if (readBackFailed)
        add(QCoreApplication::translate("WholeMemoryTransfer", "The restore was sent, but the keyboard's memory could not be read back to check it."));
    if (!differingAreas.isEmpty())
        add(QCoreApplication::translate("WholeMemoryTransfer", "The restore failed: read back, the keyboard's memory differs from %1 in memory area(s) %2 of %3.")
                .arg(path, areaList(differingAreas))
                .arg(areaCount));
    // The safety backup is pointed out only when the keyboard may no longer hold what it did
    // before, or when the restore could not be confirmed.
    if (!safetyBackup.isEmpty() && (partlyRestored() || readBackFailed || !differingAreas.isEmpty()))
        add(QCoreApplication::translate("WholeMemoryTransfer", "What the keyboard held before is in %1.").arg(safetyBackup));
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

// A failed receive that still reports NoError is turned into a communication error, so a failed
// backup always carries a reason. A file is written only after a successful receive, and ok then
// depends only on the result of saveNew.
WholeMemoryTransfer::Outcome WholeMemoryTransfer::saveBackup(const QVariant &result, const QString &path)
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
    outcome.fileResult = file::AllDataFile::saveNew(received.data, path);
    outcome.bytes = received.data.size();
    outcome.ok = outcome.fileResult == file::FileResult::Success;
    return outcome;
}

WholeMemoryTransfer::Outcome WholeMemoryTransfer::prepareRestore(const QString &path, QByteArray *payload,
                                                                  bool unverifiedAllowed)
{
    Outcome outcome;
    outcome.path = path;
    outcome.areaCount = layoutAreaCount();
    // The bytes checked are the bytes sent: the file is read once.
    QFile source(path);
    // An oversized file is refused before it is read. If it exists and is too large, it counts as
    // a format error. If it cannot be opened, it counts as unreadable.
    if (!source.open(QIODevice::ReadOnly) || source.size() > file::AbstractFile::maxFileSize) {
        outcome.fileResult = source.exists() && source.size() > file::AbstractFile::maxFileSize
            ? int(file::FileResult::FormatError) : int(file::FileResult::CannotRead);
        return outcome;
    }
    const QByteArray bytes = source.readAll();
    // A read error after the file opened also counts as unreadable, so a partly read file is never
    // checked or sent.
    if (source.error() != QFileDevice::NoError) {
        outcome.fileResult = file::FileResult::CannotRead;
        return outcome;
    }
    // A mismatching or unreadable checksum file stops the restore here and leaves fileResult
    // untouched. A missing one goes on, so the file's own format is still checked and named first.
    outcome.checksum = file::BackupChecksum::check(path, bytes);
    if (outcome.checksum == file::BackupChecksum::State::Mismatch
        || outcome.checksum == file::BackupChecksum::State::Unreadable)
        return outcome;
    // The bytes are checked against the All category and the connected model's name, with the
    // spaces around the name removed.
    const file::AbstractFile::Prepared prepared = file::AbstractFile::prepareBytesForSending(
        data::AllDataCategory::instance(), data::KeyboardInfo::currentModelName().trimmed(), bytes);
    outcome.fileResult = prepared.result;
    if (prepared.result != file::FileResult::Success) {
        outcome.checksum = file::BackupChecksum::State::Matches;  // the file's own fault is the one to name
        return outcome;
    }
    // Without consent, the outcome returns with checksum Missing and ok false, which is exactly
    // what needsUnverifiedConsent() reports. The caller can then call again with unverifiedAllowed
    // set to true.
    if (outcome.checksum == file::BackupChecksum::State::Missing && !unverifiedAllowed)
        return outcome;
    // An accepted file, checked or not, ends with checksum Matches, so text() is empty. Payload is
    // written only on this path.
    outcome.checksum = file::BackupChecksum::State::Matches;
    outcome.ok = true;
    *payload = prepared.file->data;
    outcome.bytes = payload->size();
    return outcome;
}

QSharedPointer<AbstractCommand> WholeMemoryTransfer::registerRestore(KeyboardCommunicator &communicator,
                                                                     const QByteArray &payload,
                                                                     const QString &fileName,
                                                                     const KeyboardCommunicator::Wiring &wire)
{
    return communicator.registerAllDataBulkSendCommand(payload, restoreTitle(fileName), wire);
}

// A result that is not a BulkSendCommandResult counts as a communication error with no area
// reached. Otherwise ok depends on the error alone. On failure, reachedArea takes the area the
// command reports, and partlyRestored() is true when that area is 0 or more. The byte count is the
// file's size on disk, not the payload's.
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

QString WholeMemoryTransfer::readBackTitle()
{
    return QCoreApplication::translate("WholeMemoryTransfer", "Checking the restored memory");
}

QSharedPointer<AbstractCommand> WholeMemoryTransfer::registerReadBack(KeyboardCommunicator &communicator,
                                                                      const KeyboardCommunicator::Wiring &wire)
{
    return communicator.registerAllDataBulkReceiveCommand(readBackTitle(), wire);
}

WholeMemoryTransfer::Outcome WholeMemoryTransfer::readBackOutcome(const QVariant &result, const QByteArray &payload,
                                                                  const QString &path)
{
    Outcome outcome;
    outcome.path = path;
    outcome.areaCount = layoutAreaCount();
    outcome.bytes = payload.size();
    // Any read-back that is not a successful receive sets readBackFailed. As in saveBackup, a
    // NoError error becomes a communication error. Otherwise ok holds only when no area differs
    // from the payload.
    const auto received = result.value<BulkReceiveCommandResult>();
    if (!result.canConvert<BulkReceiveCommandResult>() || !received.succeeded) {
        outcome.readBackFailed = true;
        outcome.error = received.error == CommandErrorCode::NoError ? CommandErrorCode::CommunicationError
                                                                    : received.error;
        return outcome;
    }
    outcome.differingAreas = differingAreas(payload, received.data);
    outcome.ok = outcome.differingAreas.isEmpty();
    return outcome;
}

// Walks the profile's area sizes and compares the same slice of both memories. Example: sizes {4,
// 6}, expected 10 bytes, actual 8 bytes. Area 0 compares bytes 0 to 3. Area 1 gets 6 bytes from
// expected but only 4 from actual, and 8 < 10, so the result is {1}. Bytes past the last area are
// not compared.
QList<int> WholeMemoryTransfer::differingAreas(const QByteArray &expected, const QByteArray &actual)
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    const QList<int> sizes = profile ? profile->backupAreaSizes() : QList<int>{};
    QList<int> differing;
    qint64 start = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        // An area missing from either side (a memory cut short) differs as well.
        if (expected.mid(int(start), sizes.at(i)) != actual.mid(int(start), sizes.at(i))
            || actual.size() < start + sizes.at(i))
            differing << i;
        start += sizes.at(i);
    }
    // With no layout, the two memories are compared as a whole, and any difference is reported as
    // area 0.
    if (sizes.isEmpty() && expected != actual)
        differing << 0;
    return differing;
}

}
