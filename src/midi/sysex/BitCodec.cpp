// 7-bit value groups, 7-bit bit-stream packing and CRC-32 shared by all message bodies.
#include "midi/sysex/BitCodec.h"

#include <zlib.h>

namespace qel::vkpr::sysex {

unsigned int bit2byteLength(unsigned int bits)
{
    // Only the low 8 bits count: 14 bits give (14+6)/7 = 2 bytes, 32 give 5, and 256 gives 0.
    return ((bits & 0xFFu) + 6u) / 7u;
}

void appendBits(QByteArray &msg, unsigned int bits, quint32 value)
{
    // Skipped at 32 bits, where the shift would be undefined.
    if (bits < 32)
        value &= (quint32(1) << bits) - 1u;
    const unsigned int bytes = bit2byteLength(bits);
    // For 14 bits and 0x1234 this appends 0x34, then 0x24.
    for (unsigned int i = 0; i < bytes; ++i) {
        const unsigned int shift = 7u * i;
        // Shifting a 32-bit value by 32 or more is undefined; those groups are empty.
        msg.append(char(shift < 32 ? (value >> shift) & 0x7Fu : 0u));
    }
}

quint32 readBits(const char *data, unsigned int bits)
{
    const unsigned int bytes = bit2byteLength(bits);
    quint32 value = 0;
    for (unsigned int i = 0; i < bytes; ++i) {
        const unsigned int shift = 7u * i;
        if (shift < 32)
            value += quint32(quint8(data[i]) & 0x7Fu) << shift;
    }
    return value;
}

int packedLength(int n)
{
    // 3 bytes give (24+6)/7 = 4 packed bytes; 64-bit arithmetic keeps 8n from overflowing.
    return n <= 0 ? 0 : int((qint64(n) * 8 + 6) / 7);
}

void appendPacked(QByteArray &msg, const QByteArray &data)
{
    quint32 acc = 0;
    int accBits = 0;
    for (char c : data) {
        // acc never holds more than 6 leftover bits plus the new 8, so 32 bits are enough.
        acc |= quint32(quint8(c)) << accBits;
        accBits += 8;
        while (accBits >= 7) {
            msg.append(char(acc & 0x7Fu));
            acc >>= 7;
            accBits -= 7;
        }
    }
    if (accBits > 0)
        msg.append(char(acc & 0x7Fu));
}

QByteArray unpack(const char *packed, int packedSize, int count)
{
    QByteArray out;
    if (count <= 0)
        return out;
    out.reserve(count);
    quint32 acc = 0;
    int accBits = 0;
    // Each packed byte adds 7 bits; a data byte comes out once 8 are collected, and bits left over
    // at the end are dropped.
    for (int i = 0; i < packedSize && out.size() < count; ++i) {
        acc |= quint32(quint8(packed[i]) & 0x7Fu) << accBits;
        accBits += 7;
        if (accBits >= 8) {
            out.append(char(acc & 0xFFu));
            acc >>= 8;
            accBits -= 8;
        }
    }
    return out;
}

quint32 crc32Of(const char *data, int size)
{
    // This is zlib's required starting value; an empty input skips the second call.
    uLong crc = ::crc32(0L, Z_NULL, 0);
    if (size > 0)
        crc = ::crc32(crc, reinterpret_cast<const Bytef *>(data), uInt(size));
    return quint32(crc);
}

}
