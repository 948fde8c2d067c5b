// The simulator's own reading and writing of the keyboard's SysEx messages (independent of src/midi/sysex).
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace qel::vkpr::sim {

class Wire
{
public:
    static constexpr char Maker = 0x7D;
    static constexpr int HeaderLength = 6;  // F0, maker, 19 01 7F, type
    static constexpr int PieceSize = 203;   // data bytes per HBS the keyboard sends
    static constexpr int ParameterMessageLimit = 48;

    enum Type : int {
        IPR = 0, IPS = 1, HBR = 4, HBS = 5, SBS = 8, EXI = 9,
        ACK = 10, RJC = 11, ESS = 13, EBS = 14, ERR = 15,
    };

    // Type name ("ACK") or "T<n>" for a type without one.
    static QString typeName(int type);
    // Inverse of typeName; also takes a decimal number. -1 when unknown.
    static int typeFromName(const QString &name);

    // Whole message: F0, signature, type, body, F7.
    static QByteArray frame(int type, const QByteArray &body = {});
    // ACK/RJC/ESS/EBS/HBR: category, kind, 14-bit area.
    static QByteArray block(int type, int category, int kind, int area);
    static QByteArray hbs(int category, int kind, int area, const QByteArray &piece);

    // True when the message carries our signature, a type byte and ends with F7.
    static bool hasFrame(const QByteArray &msg);
    // Byte 5, or -1 when the message is too short to have one.
    static int typeOf(const QByteArray &msg);

    // Value written as ceil(bits / 7) groups of 7 bits, least significant first.
    static void appendBits(QByteArray &out, int bits, uint32_t value);
    static uint32_t readBits(const QByteArray &in, int offset, int bits);
    static int bytesFor(int bits) { return (bits + 6) / 7; }

    // 7-bit stream packing of bulk data, least significant bit of the first byte first.
    static QByteArray pack(const QByteArray &data);
    // Unpacks exactly n bytes; false when `packed` holds fewer than ceil(8n/7) bytes.
    static bool unpack(const QByteArray &packed, int n, QByteArray &out);

    static uint32_t crc32(const char *data, int length);
    static QString hex(const QByteArray &bytes);
};

}
