// 7-bit value groups, 7-bit bit-stream packing and CRC-32 shared by all message bodies.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace qel::vkpr::sysex {

// Number of 7-bit bytes a value of `bits` bits occupies: ceil(bits / 7) over the low 8 bits of `bits`.
// Unsigned so that it compares cleanly with the unsigned reply-size budget of parameter requests.
unsigned int bit2byteLength(unsigned int bits);

// Appends bit2byteLength(bits) bytes, least significant 7-bit group first; values are masked to
// `bits` bits when bits < 32. Groups above bit 31 are written as 0.
void appendBits(QByteArray &msg, unsigned int bits, quint32 value);

// Inverse of appendBits; bit 7 of every byte is ignored. The caller guarantees that
// bit2byteLength(bits) bytes are readable at `data`.
quint32 readBits(const char *data, unsigned int bits);

// Message bytes that n data bytes occupy once packed: ceil(8n / 7).
int packedLength(int n);

// Packs `data` as one bit stream (LSB of byte 0 first) cut into 7-bit groups, one message byte each;
// a final partial group gets zero high bits.
void appendPacked(QByteArray &msg, const QByteArray &data);

// Unpacks at most `count` data bytes from `packedSize` packed bytes; stops as soon as `count`
// bytes have been produced or the packed bytes run out, so it never reads past `packedSize`.
QByteArray unpack(const char *packed, int packedSize, int count);

// CRC-32 (reflected 0xEDB88320, initial and final inversion); 0 for an empty input.
quint32 crc32Of(const char *data, int size);
inline quint32 crc32Of(const QByteArray &data) { return crc32Of(data.constData(), data.size()); }

}
