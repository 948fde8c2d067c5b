// The steps of a backup and a restore that the window and the command-line tool share: which
// command to queue, when a received backup becomes a file, which file may be restored, and what
// the user is told. The callers only put the steps in order.
#pragma once

#include "comm/CommandErrorCode.h"
#include "comm/KeyboardCommunicator.h"
#include "file/BackupChecksum.h"

#include <QByteArray>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

namespace qel::vkpr::comm {

class WholeMemoryTransfer
{
public:
    struct Outcome
    {
        bool ok = false;
        CommandErrorCode::T error = CommandErrorCode::NoError;  // the command's failure
        int fileResult = 0;      // FileResult of reading or writing the file
        QString path;            // the file written or read
        int reachedArea = -1;    // a failed restore: the memory area it had reached (-1: none)
        int areaCount = 0;
        qint64 bytes = 0;
        // A restore's file against its checksum file.
        file::BackupChecksum::State checksum = file::BackupChecksum::State::Matches;
        // The restore went out, but the memory read back afterwards differs in these areas (indexes
        // from 0), or could not be read back (`readBackFailed`, with `error`).
        QList<int> differingAreas;
        bool readBackFailed = false;
        // The backup of the keyboard's memory taken just before the restore, when one was.
        QString safetyBackup;
        // One plain sentence for the user; empty on success and for a cancelled backup.
        QString text() const;
        // A restore failed after memory areas went out: the keyboard holds a mix of old and new.
        bool partlyRestored() const { return !ok && reachedArea >= 0; }
        // The file has no checksum: it is restored only after the user agreed to an unchecked restore.
        bool needsUnverifiedConsent() const { return !ok && checksum == file::BackupChecksum::State::Missing; }
    };

    static QString backupTitle();
    static QString restoreTitle(const QString &fileName);

    // Queues a backup of the whole memory in the current profile's layout.
    static QSharedPointer<AbstractCommand> registerBackup(KeyboardCommunicator &communicator,
                                                          const KeyboardCommunicator::Wiring &wire);
    // Writes a finished backup's result as a new file at `path`: only a complete backup becomes a
    // file, and no file is left behind otherwise.
    static Outcome saveBackup(const QVariant &result, const QString &path);

    // Reads and checks a backup file for the connected keyboard, against its checksum file first;
    // on success `payload` is what goes out. A file without a checksum file passes only with
    // `unverifiedAllowed` (else needsUnverifiedConsent()); one that does not match it never does.
    static Outcome prepareRestore(const QString &path, QByteArray *payload, bool unverifiedAllowed = false);
    static QSharedPointer<AbstractCommand> registerRestore(KeyboardCommunicator &communicator, const QByteArray &payload,
                                                           const QString &fileName,
                                                           const KeyboardCommunicator::Wiring &wire);
    static Outcome restoreOutcome(const QVariant &result, const QString &path);

    static QString readBackTitle();
    // Queues a backup that reads the memory back after a restore, to compare it with what was sent.
    static QSharedPointer<AbstractCommand> registerReadBack(KeyboardCommunicator &communicator,
                                                            const KeyboardCommunicator::Wiring &wire);
    // Compares the read-back with the payload restored from `path`, area by area.
    static Outcome readBackOutcome(const QVariant &result, const QByteArray &payload, const QString &path);
    // The areas (indexes from 0) of the current layout in which two memories differ.
    static QList<int> differingAreas(const QByteArray &expected, const QByteArray &actual);
};

}
