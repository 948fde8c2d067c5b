// The restore, then the read-back that checks it.
#include "comm/RestoreSeries.h"

#include "comm/AbstractCommand.h"

#include <QFileInfo>

namespace qel::vkpr::comm {

RestoreSeries::RestoreSeries(KeyboardCommunicator &communicator, const QString &path, const QByteArray &payload,
                             QObject *parent)
    : QObject(parent)
    , communicator(communicator)
    , path(path)
    , payload(payload)
{
}

KeyboardCommunicator::Wiring RestoreSeries::wiredTo(void (RestoreSeries::*slot)(const QVariant &))
{
    return [this, slot](AbstractCommand *command) {
        // Before the caller's connections: the read-back is queued (and counted) before the caller
        // learns that the restore ended, so a progress panel stays up between the two.
        connect(command, qOverload<QVariant>(&AbstractCommand::finished), this, slot);
        if (wiring)
            wiring(command);
    };
}

bool RestoreSeries::start()
{
    // registerRestore gets the backup's file name without its folder; a null handle means the
    // communicator refused and nothing was queued.
    return !WholeMemoryTransfer::registerRestore(communicator, payload, QFileInfo(path).fileName(),
                                                 wiredTo(&RestoreSeries::onRestored))
                .isNull();
}

void RestoreSeries::onRestored(const QVariant &value)
{
    const WholeMemoryTransfer::Outcome restored = WholeMemoryTransfer::restoreOutcome(value, path);
    // A failed restore, or one with verification off, ends here; otherwise the memory is read back
    // and compared with payload.
    if (!restored.ok || !verify) {
        finish(restored);
        return;
    }
    if (WholeMemoryTransfer::registerReadBack(communicator, wiredTo(&RestoreSeries::onReadBack)).isNull()) {
        // When the read-back cannot be queued the restore is still reported as failed, since it
        // went unchecked; readBackFailed tells this apart from a refused restore.
        WholeMemoryTransfer::Outcome unchecked = restored;
        unchecked.ok = false;
        unchecked.readBackFailed = true;
        unchecked.error = CommandErrorCode::CommunicationError;
        finish(unchecked);
    }
}

void RestoreSeries::onReadBack(const QVariant &value)
{
    finish(WholeMemoryTransfer::readBackOutcome(value, payload, path));
}

void RestoreSeries::finish(const WholeMemoryTransfer::Outcome &outcome)
{
    result = outcome;
    result.safetyBackup = safetyBackup;
    // done is set before finished() so a slot already sees isFinished() true; safetyBackup rides
    // on every outcome, successful or not.
    done = true;
    emit finished();
}

}
