// The steps of a backup and a restore that the window and the command-line tool share: which
// command to queue, when a received backup becomes a file, which file may be restored, and what
// the user is told. The callers only put the steps in order.
#pragma once

#include "comm/CommandErrorCode.h"
#include "comm/KeyboardCommunicator.h"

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
        // One plain sentence for the user; empty on success and for a cancelled backup.
        QString text() const;
        // A restore failed after memory areas went out: the keyboard holds a mix of old and new.
        bool partlyRestored() const { return !ok && reachedArea >= 0; }
    };

    static QString backupTitle();
    static QString restoreTitle(const QString &fileName);

    // Queues a backup of the whole memory in the current profile's layout.
    static QSharedPointer<AbstractCommand> registerBackup(KeyboardCommunicator &communicator,
                                                          const KeyboardCommunicator::Wiring &wire);
    // Writes a finished backup's result as a new file at `path`: only a complete backup becomes a
    // file, and no file is left behind otherwise. With `numbered`, a taken name becomes the first
    // free "name(2).AL7", ...; the outcome's path is the file written.
    static Outcome saveBackup(const QVariant &result, const QString &path, bool numbered = false);

    // Reads and checks a backup file for the connected keyboard; on success `payload` is what goes out.
    static Outcome prepareRestore(const QString &path, QByteArray *payload);
    static QSharedPointer<AbstractCommand> registerRestore(KeyboardCommunicator &communicator, const QByteArray &payload,
                                                           const QString &fileName,
                                                           const KeyboardCommunicator::Wiring &wire);
    static Outcome restoreOutcome(const QVariant &result, const QString &path);
};

}
