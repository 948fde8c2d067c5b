// The keyboard's side of one bulk exchange, from SBS to EBS (or EXI): blocks both ways, staged until the end.
#pragma once

#include "KeyboardState.h"

#include <QVector>

namespace qel::vkpr::sim {

class BulkExchange
{
public:
    enum class Result { Continue, Done, Aborted };

    // mode 3: the computer sends; mode 2: the keyboard sends. The caller answers the opening SBS.
    BulkExchange(KeyboardState &state, int mode);

    Result handle(int type, const QByteArray &msg, bool corruptedOnPurpose);
    // After EXI between blocks the exchange may go on (a pause, a keep-alive) or a new one may start.
    bool closedByExi() const { return exiSeen; }
    bool continuesWith(int type) const;
    // Stores every completed block the computer sent.
    void commit();
    // Answers RJC naming the current block and drops what was staged.
    void reject();
    QString describe() const;

    static QByteArray sbsAck(const KeyboardState &state);

private:
    enum class Phase { HostBetween, HostInBlock, KbBetween, KbPieceAck, KbEssAck };
    struct Block
    {
        int category = 0, kind = 0, area = 0;
        QByteArray data;
        bool valid = false;
    };

    Result onPiece(const QByteArray &msg, bool corruptedOnPurpose);
    Result onBlockRequest(const QByteArray &msg);
    Result onAck(const QByteArray &msg);
    Result refuse(const QString &why, const QByteArray &msg);
    bool namesCurrent(const QByteArray &msg) const;
    bool between() const { return phase == Phase::HostBetween || phase == Phase::KbBetween; }
    void sendPiece();

    KeyboardState &s;
    Phase phase;
    Block current;
    Block last;
    qint64 limit = 0;       // most bytes the current incoming block may have
    int nextPiece = 0;      // outgoing: index of the piece to send next
    QVector<Block> staged;
    bool exiSeen = false;
};

}
