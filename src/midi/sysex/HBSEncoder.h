// HBS writer: one piece of a block of bulk data, 7-bit packed and protected by a CRC-32.
#pragma once

#include "midi/sysex/Encoder.h"

#include <QList>

namespace qel::vkpr::sysex {

class HBSEncoder : public Encoder
{
public:
    // Largest piece: packs into 232 bytes, so a full message (250 bytes) fits the 256-byte input buffer.
    static constexpr int MAX_PIECE_LENGTH = 203;
    // Bytes of a message besides its packed data: 12 before it, 5 CRC bytes and F7 after it.
    static constexpr int FIXED_LENGTH = 18;

    HBSEncoder(int category, int kind, quint16 area);
    ~HBSEncoder() override;

    // The piece to send; at most MAX_PIECE_LENGTH bytes (the length field holds 14 bits).
    void setData(const QByteArray &data) { data_ = data; }
    const QByteArray &data() const { return data_; }

    // Cuts a block into consecutive pieces of MAX_PIECE_LENGTH bytes, the last one holding the
    // remainder; an empty block has no pieces.
    static QList<QByteArray> splitPieces(const QByteArray &block);

protected:
    // category, kind, area, piece length, packed data, CRC-32 of everything after F0.
    void encodeBody(QByteArray &msg) const override;

private:
    int category_;
    int kind_;
    quint16 area_;
    QByteArray data_;
};

}
