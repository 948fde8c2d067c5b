// Base of the bulk exchanges: blocks cut into pieces, a numbered state machine, the reply wait with
// ERR retries, cancel by rejection and the process-wide count of running transfers.
#pragma once

#include "comm/BulkBlock.h"
#include "comm/ExpectedArea.h"
#include "comm/SystemParameterCommand.h"

#include <QElapsedTimer>
#include <QList>
#include <QVariant>

class QIODevice;

namespace qel::vkpr::sysex {
class Encoder;
}

namespace qel::vkpr::comm {

class BulkDumpCommand : public SystemParameterCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(BulkDumpCommand)

public:
    enum State : int {
        NotStarted = 0,
        AwaitSendAck = 1,
        AwaitReceiveStartAck = 2,
        AwaitBlockEndAck = 4,
        AwaitReceivedMessage = 5,
        Failed = 6,
        Completed = 7,
    };

    BulkDumpCommand(midi::DeviceHandler *device, int category, int area, QIODevice *dataDevice,
                    QObject *parent = nullptr);
    ~BulkDumpCommand() override;

    // Whether any bulk command is between onStart() and onEnd() right now, in this process.
    static bool bulkTransferRunning();

    virtual void setDisplayImages(const QList<QByteArray> &images);
    virtual bool hasPayload(const BulkBlock *block) const;

    void setExpectedArea(const ExpectedArea &expected);
    // Source (send) or sink (receive) of the bytes; owned by whoever parents it, usually the command.
    void setDataDevice(QIODevice *device) { dataDevice = device; }
    int currentState() const { return state; }

protected:
    void onStart() override;
    void onEnd() override;

    // Cancel-aware send: once the command is aborted the message becomes an RJC for the current block.
    void sendMessage(const QByteArray &msg);
    // ACK, RJC, ESS, EBS or HBR naming the current block.
    void sendBlockMessage(int type);
    void setState(int s);
    // The next message of one of `types`, or a failure recorded in errorPending/errorKind.
    QByteArray waitFor(const QList<int> &types);
    // True when the wait's outcome was handled here (refusal, ERR retry, or giving up).
    bool handleFailure(const QByteArray &reply);
    // Whether the keyboard's answer to an ERR after a missing reply could be taken for the wrong step.
    virtual bool repeatIsAmbiguous() const { return false; }
    // After the last block: EXI (when `exi`) or EBS naming the last block, and the exchange is complete.
    void endExchange(bool exi);
    // Sends an RJC for the current block, records the error and freezes the state at Failed.
    void abandon(CommandErrorCode::T error);

    // Adds a block of this command's category and area; returns it.
    BulkBlock *appendBlock(int direction, int kind, const QByteArray &data = {}, int expectedSize = 0);
    // The blocks of a whole-memory exchange: a picture for the keyboard's display, and memory area
    // `index` of the backup layout (sent with `data`, or received with `expectedSize` bytes).
    BulkBlock *appendDisplayImageBlock(const QByteArray &image);
    BulkBlock *appendMemoryAreaBlock(int direction, int index, const QByteArray &data, int expectedSize);
    // Reads the keyboard's backup layout; unless it is `areaSizes`, fails the command with `mismatch`.
    bool keyboardLayoutMatches(CommandErrorCode::T mismatch);
    // Bytes of every block with payload (sent data or expected size), images included.
    qint64 payloadBytes() const;
    BulkBlock *block() const;
    // Index of the first block from `from` on that has a payload, or -1.
    int nextBlockWithPayload(int from) const;
    // Makes the first block with a payload current; none is a format error (command failed).
    bool startAtFirstBlockWithPayload();
    // Selects this command's area for access (see select()); false: the command has failed.
    bool selectForAccess();
    // One value of a system parameter of the selected area; on failure the command is failed.
    bool readOne(int number, unsigned *value);
    // Occupied flag, name and size of this command's area; false (command failed) on a read failure.
    bool readAreaState(bool *occupied, QString *name, int *size);
    // Whether the keyboard's area differs from what the user saw, by the category's rules.
    bool differsFromExpected(bool occupied, const QString &name, int size) const;
    static QByteArray encoded(const sysex::Encoder &encoder);
    void emitProgress();

    void skippedWhileWaiting(const QByteArray &msg) override;

    int category;
    int area;
    QIODevice *dataDevice;
    int state = NotStarted;
    QElapsedTimer clock;
    int retries = 0;
    QVariant resultVariant;
    QList<BulkBlock *> blocks;
    int currentBlock = 0;
    QList<QByteArray> pieces;
    QList<QByteArray> displayImages;
    QList<unsigned> areaSizes;   // the backup layout of the whole-memory exchanges
    bool verify = false;
    bool expectedOccupied = false;
    QString expectedName;
    int expectedSize = 0;
    bool errorPending = false;
    int errorKind = 0;
    qint64 bytesDone = 0;
    qint64 bytesTotal = 0;
    bool terminating = false;
    int lastSentType = -1;       // type of the last bulk message that went out
    bool refusalSeen = false;    // an RJC arrived while a parameter reply was awaited
};

}
