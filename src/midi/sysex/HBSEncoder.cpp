// HBS writer: one piece of a block of bulk data, 7-bit packed and protected by a CRC-32.
#include "midi/sysex/HBSEncoder.h"

#include "midi/sysex/BitCodec.h"
#include "midi/sysex/Frame.h"
#include "midi/sysex/MessageType.h"

namespace qel::vkpr::sysex {

HBSEncoder::HBSEncoder(int category, int kind, quint16 area)
    : Encoder(MessageType::HBS), category_(category), kind_(kind), area_(area)
{
}

HBSEncoder::~HBSEncoder() = default;

QList<QByteArray> HBSEncoder::splitPieces(const QByteArray &block)
{
    QList<QByteArray> pieces;
    for (int pos = 0; pos < block.size(); pos += MAX_PIECE_LENGTH)
        pieces.append(block.mid(pos, MAX_PIECE_LENGTH));
    return pieces;
}

void HBSEncoder::encodeBody(QByteArray &msg) const
{
    // A longer piece would have its length field masked and its data misread by the keyboard.
    Q_ASSERT(data_.size() <= 0x3FFF);
    // msg may already hold earlier messages: the CRC covers only this one, from the maker id on.
    const int start = msg.size() - Frame::BODY_OFFSET;
    msg.append(char(category_ & 0xFF));
    msg.append(char(kind_ & 0xFF));
    appendBits(msg, 14, area_);
    appendBits(msg, 14, quint32(data_.size()));
    appendPacked(msg, data_);
    const int crcStart = start + Frame::SIGNATURE_OFFSET;
    appendBits(msg, 32, crc32Of(msg.constData() + crcStart, msg.size() - crcStart));
}

}
