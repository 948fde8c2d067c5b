// A restore as the window and the command-line tool run it: the backup's payload goes out, and then
// (unless turned off) the memory is read back and compared area by area, so that a keyboard that
// did not take the restore as sent is reported as a failed restore.
#pragma once

#include "comm/KeyboardCommunicator.h"
#include "comm/WholeMemoryTransfer.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace qel::vkpr::comm {

class RestoreSeries : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(RestoreSeries)

public:
    // `payload` as prepareRestore() gave it for `path`.
    RestoreSeries(KeyboardCommunicator &communicator, const QString &path, const QByteArray &payload,
                  QObject *parent = nullptr);

    void setWiring(const KeyboardCommunicator::Wiring &wire) { wiring = wire; }
    void setVerify(bool on) { verify = on; }
    // The backup taken just before, named when the restore fails.
    void setSafetyBackup(const QString &path) { safetyBackup = path; }
    // Queues the restore; false (nothing queued) when the communicator refuses it.
    bool start();

    bool isFinished() const { return done; }
    const WholeMemoryTransfer::Outcome &outcome() const { return result; }

signals:
    void finished();

private:
    KeyboardCommunicator::Wiring wiredTo(void (RestoreSeries::*slot)(const QVariant &));
    void onRestored(const QVariant &value);
    void onReadBack(const QVariant &value);
    void finish(const WholeMemoryTransfer::Outcome &outcome);

    KeyboardCommunicator &communicator;
    const QString path;
    const QByteArray payload;
    KeyboardCommunicator::Wiring wiring;
    bool verify = true;
    QString safetyBackup;
    WholeMemoryTransfer::Outcome result;
    bool done = false;
};

}
