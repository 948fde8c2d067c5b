// HBS reader: checks the CRC-32 of a received piece of bulk data and unpacks it.
#include "midi/sysex/HBSDecoder.h"

#include "midi/sysex/BitCodec.h"
#include "midi/sysex/HBSEncoder.h"
#include "midi/sysex/msg_error.h"

namespace qel::vkpr::sysex {

namespace {
constexpr int CRC_BYTES = 5;
constexpr int AREA_OFFSET = 8;
constexpr int LENGTH_OFFSET = 10;
constexpr int DATA_OFFSET = 12;
}

HBSDecoder::~HBSDecoder() = default;

void HBSDecoder::checkBody(const QByteArray &msg)
{
    data_.clear();
    category_ = kind_ = 0;
    area_ = 0;
    // The CRC field sits just before F7; without the fixed parts it would be read outside msg.
    if (msg.size() < HBSEncoder::FIXED_LENGTH)
        throw msg_error(msg_error::Malformed);
    const int crcPos = msg.size() - 1 - CRC_BYTES;
    const quint32 received = readBits(msg.constData() + crcPos, 32);
    if (crc32Of(msg.constData() + 1, crcPos - 1) != received)
        throw msg_error(msg_error::CrcMismatch);
}

void HBSDecoder::parse(const QByteArray &msg)
{
    const int n = int(readBits(msg.constData() + LENGTH_OFFSET, 14));
    const int packedSize = msg.size() - HBSEncoder::FIXED_LENGTH;
    if (packedSize < packedLength(n))
        throw msg_error(msg_error::Malformed);
    category_ = quint8(msg.at(6));
    kind_ = quint8(msg.at(7));
    area_ = quint16(readBits(msg.constData() + AREA_OFFSET, 14));
    data_ = unpack(msg.constData() + DATA_OFFSET, packedSize, n);
}

}
