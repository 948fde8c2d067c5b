// Sends a package to the keyboard: checks that it suits the connected keyboard, then queues one
// bulk send per file (per member of a bank or set file) in the keyboard profile's category order.
#pragma once

#include "comm/KeyboardCommunicator.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

namespace qel::vkpr::file {
class PackageFile;
}

namespace qel::vkpr::comm {

class PackageSender : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(PackageSender)

public:
    // Results of check() (and of send() when it checks).
    enum Check : int {
        Sendable = 0,
        AreaCountDiffers = 1, // the keyboard's sequencer or music preset areas are not the profile's
        SequencerFull = 2,
        MusicPresetFull = 3,
        OtherModel = 6,
        NoCommunicator = 7,
    };

    explicit PackageSender(KeyboardCommunicator *communicator, QObject *parent = nullptr);

    // Connects the caller's slots to every command before it is queued.
    void setWiring(const KeyboardCommunicator::Wiring &wiring) { wire = wiring; }
    // Blocking: asks the keyboard for the sizes of the sequencer and music preset areas.
    int check(const file::PackageFile &package);
    // Unless packageApproved, check() first and return its code when not Sendable; then queue
    // the sends (occupied areas are replaced without asking) and return Sendable.
    int send(const file::PackageFile &package);
    // Blocking: how many areas the package fills that hold data now (a bank or set counts once).
    int occupiedAreas(const file::PackageFile &package);

    bool packageApproved = false;
    // Names of the package's files queued, and of those this keyboard does not take, by the last send().
    QStringList sentNames;
    QStringList skippedNames;

signals:
    void newCommandRegistered();

private slots:
    void onSendFinished(QVariant result);

private:
    // Sum of the area sizes with the package's files in place, below `limit`.
    bool fits(const file::PackageFile &package, const QString &key, const QList<unsigned> &sizes, qint64 limit,
              qint64 emptySize) const;

    KeyboardCommunicator *communicator;
    KeyboardCommunicator::Wiring wire;
    // The sends of the last send() and whether their series has been closed.
    int seriesQueued = 0;
    int seriesFinished = 0;
    bool seriesClosed = false;
};

}
