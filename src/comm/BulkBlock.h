// One unit of a bulk exchange: a block of one area's data, moved in pieces of at most 203 bytes.
#pragma once

#include "midi/sysex/HBSEncoder.h"

#include <QByteArray>

namespace qel::vkpr::comm {

struct BulkBlock
{
    enum Direction : int { ToKeyboard = 0, FromKeyboard = 1 };
    // Kind 3 also names the areas of the whole-memory backup.
    enum Kind : int { Transfer = 1, Delete = 3, MemoryArea = 3 };

    int direction = ToKeyboard;
    int category = 0;
    int area = 0;
    int kind = Transfer;
    QByteArray data;       // the bytes to send (ToKeyboard)
    int expectedSize = 0;  // bytes the keyboard announced (FromKeyboard)
    int pieceSize = sysex::HBSEncoder::MAX_PIECE_LENGTH;
};

}
