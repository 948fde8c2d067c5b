// Receives one area's data from the keyboard: SBS, HBR, HBS pieces each acknowledged, ESS, EBS.
#pragma once

#include "comm/BulkSendCommand.h"

namespace qel::vkpr::comm {

class BulkReceiveCommand : public BulkSendCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(BulkReceiveCommand)

public:
    BulkReceiveCommand(midi::DeviceHandler *device, int category, int area, QIODevice *dataDevice,
                       QObject *parent = nullptr);

    // For a member of a registration bank or phrase set: an empty area is received as no bytes
    // instead of failing, since the keyboard refuses to send an empty area.
    void setEmptyAccepted(bool accepted) { emptyAccepted = accepted; }

protected:
    void step() override;
    QVariant result() const override;

    void begin() override;
    void finishFailed() override;
    void finishCompleted() override;
    virtual void afterReceiveStartAck();
    virtual void onReceiveMessage();
    virtual void onReceivedPiece(const QByteArray &message);
    virtual void onReceivedBlockEnd();
    // Starts block `currentBlock` after the previous one ended (no new SBS for the same direction).
    virtual void startNextBlock();
    // Sent and received blocks may alternate: a block in the other direction first announces it.
    void startBlock() override;
    // SBS for `direction` (to or from the keyboard), then the wait for its ACK.
    void announceDirection(int direction);
    // The start every receive shares: no stale replies, the ports open, the data device emptied.
    // False (the command failing) when one of them is not there.
    bool openForReceiving();

    QVariant failureResult() const;

    int lastDirection = -1;
    qint64 blockBytes = 0;   // bytes of the current block received so far
    bool emptyAccepted = false;
};

}
