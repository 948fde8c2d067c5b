// Taking a snapshot: every occupied area of every category the connected keyboard lists is received
// through the ordinary receive commands (a bank or set member by member) and stored in the Vault;
// the record is written last, so a snapshot that is cancelled or fails is never listed, and what it
// had stored alone is removed again. The window and the command-line tool run the same steps.
#pragma once

#include "comm/CommandErrorCode.h"
#include "comm/KeyboardCommunicator.h"
#include "data/AreaRows.h"
#include "file/ReceivedGroup.h"
#include "file/SnapshotRecord.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace qel::vkpr::file {
class Vault;
}

namespace qel::vkpr::comm {

class SnapshotTaker : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(SnapshotTaker)

public:
    struct Outcome
    {
        bool ok = false;
        bool cancelled = false;
        CommandErrorCode::T error = CommandErrorCode::NoError;
        QString failedArea;   // "RHYTHM area 12": where it stopped
        QString detail;       // a Vault problem (lock, disk)
        file::SnapshotRecord record;  // the record written
        qint64 addedBytes = 0;        // what the Vault's objects grew by (the record not counted)
        // One sentence for the user; empty on success and when cancelled.
        QString text() const;
    };

    SnapshotTaker(KeyboardCommunicator &communicator, file::Vault &vault, QObject *parent = nullptr);

    // Connects the caller to every receive command before it is queued.
    void setWiring(const KeyboardCommunicator::Wiring &wire) { wiring = wire; }
    // Takes the Vault's lock and queues the first listing; finished() follows the last step.
    void start();
    // Stops after the command that runs now (which is cancelled); nothing is listed.
    void cancel();

    bool isFinished() const { return done; }
    const Outcome &outcome() const { return result; }
    static QString title();

signals:
    // The areas asked about so far, before anything is received.
    void listingProgress(int listed, int rows);
    // Bytes received of the whole snapshot's (as the keyboard listed the areas).
    void progress(qint64 done, qint64 total);
    void finished();

private:
    struct Row
    {
        const data::DataCategory *category = nullptr;
        data::AreaRows rows;
        int row = 0;
        bool occupied = false;
        QString name;
        qint64 size = 0;
    };

    void listNext();
    void onListed(bool ok, bool occupied, const QString &name, qint64 size);
    void receiveNext();
    void onReceived(const QVariant &value);
    bool storeRow(const Row &row, const QByteArray &payload, const QString &reportedName);
    void finish(CommandErrorCode::T error, const Row *row = nullptr);
    QString areaText(const Row &row) const;

    KeyboardCommunicator &communicator;
    file::Vault &vault;
    KeyboardCommunicator::Wiring wiring;
    QList<Row> plan;
    int current = 0;           // the row listed or received now
    int member = 0;            // the member area of a group row received now
    QByteArray payload;        // the current row's data so far
    QString reportedName;
    file::ReceivedGroup group;
    qint64 doneBytes = 0;
    qint64 totalBytes = 0;
    QStringList added;         // objects this snapshot wrote
    qint64 addedBytes = 0;
    QSharedPointer<AbstractCommand> running;
    file::SnapshotRecord record;
    bool receiving = false;
    bool cancelled = false;
    bool done = false;
    Outcome result;
};

}
