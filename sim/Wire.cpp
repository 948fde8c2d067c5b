// The simulator's own reading and writing of the keyboard's SysEx messages.
#include "Wire.h"

#include <zlib.h>

namespace qel::vkpr::sim {

namespace {
// Each row pairs a type byte with its printed name; typeName and typeFromName both search this
// table in order, so a type without a row prints as T<n> and can only be parsed back from its
// number.
struct Name { int type; const char *name; };
constexpr Name Names[] = {
    {Wire::IPR, "IPR"}, {Wire::IPS, "IPS"}, {Wire::HBR, "HBR"}, {Wire::HBS, "HBS"},
    {Wire::SBS, "SBS"}, {Wire::EXI, "EXI"}, {Wire::ACK, "ACK"}, {Wire::RJC, "RJC"},
    {Wire::ESS, "ESS"}, {Wire::EBS, "EBS"}, {Wire::ERR, "ERR"},
};
}

QString Wire::typeName(int type)
{
    for (const Name &n : Names)
        if (n.type == type)
            return QString::fromLatin1(n.name);
    // A type without a row, such as 12, prints as "T12".
    return QStringLiteral("T%1").arg(type);
}

int Wire::typeFromName(const QString &name)
{
    // Surrounding spaces and letter case are ignored, so " ack " gives 10.
    const QString upper = name.trimmed().toUpper();
    for (const Name &n : Names)
        if (upper == QLatin1String(n.name))
            return n.type;
    // Both "T12" and "12" give 12; anything outside 0 to 127 gives -1, the range a 7-bit type byte
    // can hold.
    QString digits = upper;
    if (digits.startsWith(QLatin1Char('T')))
        digits.remove(0, 1);
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok && value >= 0 && value < 128 ? value : -1;
}

QByteArray Wire::frame(int type, const QByteArray &body)
{
    QByteArray msg;
    // The 7 extra bytes are F0, the maker byte, 19 01 7F, the type byte and F7.
    msg.reserve(body.size() + 7);
    msg.append(char(0xF0)).append(Maker).append(char(0x19)).append(char(0x01)).append(char(0x7F));
    // Masking keeps the type byte below 0x80, so 0x85 is sent as 5.
    msg.append(char(type & 0x7F));
    msg.append(body);
    msg.append(char(0xF7));
    return msg;
}

QByteArray Wire::block(int type, int category, int kind, int area)
{
    QByteArray body;
    body.append(char(category & 0x7F)).append(char(kind & 0x7F));
    // The area takes two 7-bit bytes, low group first: area 300 becomes 2C 02.
    appendBits(body, 14, uint32_t(area));
    return frame(type, body);
}

QByteArray Wire::hbs(int category, int kind, int area, const QByteArray &piece)
{
    // The header is built here rather than through frame() because the checksum must be appended
    // after the data and before F7.
    QByteArray msg;
    msg.append(char(0xF0)).append(Maker).append(char(0x19)).append(char(0x01)).append(char(0x7F));
    msg.append(char(HBS)).append(char(category & 0x7F)).append(char(kind & 0x7F));
    appendBits(msg, 14, uint32_t(area));
    // The length is the byte count before packing, the n a reader passes to unpack.
    appendBits(msg, 14, uint32_t(piece.size()));
    msg.append(pack(piece));
    // The checksum covers everything between F0 and the checksum itself.
    appendBits(msg, 32, crc32(msg.constData() + 1, msg.size() - 1));
    // The 32-bit checksum occupies five 7-bit bytes, the last holding only its top 4 bits.
    msg.append(char(0xF7));
    return msg;
}

bool Wire::hasFrame(const QByteArray &msg)
{
    // Seven bytes is a header of six plus F7, so an empty body passes.
    return msg.size() >= 7 && quint8(msg[0]) == 0xF0 && msg[1] == Maker && msg[2] == 0x19
        && msg[3] == 0x01 && msg[4] == 0x7F && quint8(msg[msg.size() - 1]) == 0xF7;
}

int Wire::typeOf(const QByteArray &msg)
{
    // Byte 5 is read without any frame check.
    return msg.size() > 5 ? quint8(msg[5]) : -1;
}

void Wire::appendBits(QByteArray &out, int bits, uint32_t value)
{
    // Wider values are cut to their low bits; at 32 bits there is no mask, since shifting by 32 is
    // undefined.
    if (bits < 32)
        value &= (uint32_t(1) << bits) - 1;
    for (int i = 0; i < bytesFor(bits); ++i)
        out.append(char((value >> (7 * i)) & 0x7F));
}

uint32_t Wire::readBits(const QByteArray &in, int offset, int bits)
{
    uint32_t value = 0;
    // Reading stops at the end of the input, so high groups past it count as zero.
    for (int i = 0; i < bytesFor(bits) && offset + i < in.size(); ++i)
        value |= uint32_t(quint8(in[offset + i]) & 0x7F) << (7 * i);
    return value;
}

QByteArray Wire::pack(const QByteArray &data)
{
    QByteArray out;
    // Output is ceil(8n/7) bytes: 7 bytes become 8.
    out.reserve((data.size() * 8 + 6) / 7);
    uint32_t acc = 0;
    int held = 0;
    for (char c : data) {
        // At most 6 leftover bits plus 8 new ones, so acc never exceeds 14 bits.
        acc |= uint32_t(quint8(c)) << held;
        held += 8;
        while (held >= 7) {
            out.append(char(acc & 0x7F));
            acc >>= 7;
            held -= 7;
        }
    }
    // Leftover bits go out in a final byte with zero high bits: one byte FF packs to 7F 01.
    if (held > 0)
        out.append(char(acc & 0x7F));
    return out;
}

bool Wire::unpack(const QByteArray &packed, int n, QByteArray &out)
{
    out.clear();
    // The length check comes first, so the loop never reads past packed; n of 0 yields an empty
    // out and true.
    if (n < 0 || packed.size() < (8 * n + 6) / 7)
        return false;
    out.reserve(n);
    uint32_t acc = 0;
    int held = 0;
    for (int i = 0; out.size() < n; ++i) {
        acc |= uint32_t(quint8(packed[i]) & 0x7F) << held;
        held += 7;
        if (held >= 8) {
            out.append(char(acc & 0xFF));
            acc >>= 8;
            held -= 8;
        }
    }
    return true;
}

uint32_t Wire::crc32(const char *data, int length)
{
    // The seed is zlib's own initial CRC value from crc32(0, Z_NULL, 0).
    return uint32_t(::crc32(::crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(data), uInt(length)));
}

QString Wire::hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

}
