// Sends a package to the keyboard: checks that it suits the connected keyboard, then sends its files
// one after the other in the keyboard profile's category order, each as the same send series as a
// file dropped on its area.
#pragma once

#include "comm/CommandErrorCode.h"
#include "comm/KeyboardCommunicator.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

namespace qel::vkpr::file {
class PackageFile;
}

namespace qel::vkpr::comm {

class SendSeries;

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
        DamagedEntry = 8,     // an entry of the package cannot be read whole (see `damaged`)
    };

    explicit PackageSender(KeyboardCommunicator *communicator, QObject *parent = nullptr);

    // Connects the caller's slots to every command before it is queued.
    void setWiring(const KeyboardCommunicator::Wiring &wiring) { wire = wiring; }
    // Blocking: asks the keyboard for the sizes of the sequencer and music preset areas. Every
    // entry of the package is read first: one that cannot be read whole refuses the package.
    int check(const file::PackageFile &package);
    // Unless packageApproved, check() first and return its code when not Sendable; then prepare
    // every file, start the first one's sends (occupied areas are replaced without asking) and
    // return Sendable. Each file starts when the one before has succeeded; finished() follows the
    // last, or the first failure, which leaves the rest unsent. One package at a time: call again
    // only once finished() has come (or nothing was started).
    int send(const file::PackageFile &package);
    bool isRunning() const { return running != nullptr; }
    // Blocking: how many areas the package fills that hold data now (a bank or set counts once).
    int occupiedAreas(const file::PackageFile &package);
    // The same areas by name ("Rhythm 5", "Registration Bank 2"), in the profile's order.
    QStringList occupiedAreaTitles(const file::PackageFile &package);

    bool packageApproved = false;
    // Names of the package's files on their way, and of those this keyboard does not take, by the last send().
    QStringList sentNames;
    QStringList skippedNames;
    // The entries skipped by the last send(), each with why: "NAME: reason".
    QStringList skippedReasons;
    // The entries the last check() or send() could not read: "NAME: what is wrong with it".
    QStringList damaged;

    // How the last send() ended, once finished() has come.
    struct Outcome
    {
        CommandErrorCode::T error = CommandErrorCode::NoError;
        QString failedTitle;       // the progress title of the file that failed
        QStringList keptMembers;   // members of a bank or set that still hold data its file leaves empty
        QStringList storedNames;   // the files the keyboard took, in order (before a failure: those sent)
    };
    const Outcome &outcome() const { return result; }

signals:
    // One per file the package sends, as it is queued, and one as it ends (sent, failed, or left
    // unsent after a failure): a progress count in files, whatever commands each file takes.
    void fileQueued();
    void fileDone();
    void finished();

private:
    struct Waiting
    {
        SendSeries *series;
        QString title;
        QString name;
    };
    void startNext();
    // Reads every entry of the package; fills `damaged`; false when any cannot be read whole.
    bool readsWhole(const file::PackageFile &package);
    void skip(const QString &name, const QString &reason);
    void onSeriesFinished(const Waiting &done);

    // Sum of the area sizes with the package's files in place, below `limit`.
    bool fits(const file::PackageFile &package, const QString &key, const QList<unsigned> &sizes, qint64 limit,
              qint64 emptySize) const;

    KeyboardCommunicator *communicator;
    KeyboardCommunicator::Wiring wire;
    QList<Waiting> waiting;
    SendSeries *running = nullptr;
    Outcome result;
};

}
