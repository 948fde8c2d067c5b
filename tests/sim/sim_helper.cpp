// Drives a simulated keyboard directly with the computer's messages, built here byte by byte.
#include "sim_helper.h"

namespace simtest {

Harness::Harness(const QString &model)
    : keyboard(Keyboard::create(model))
{
    // Catches, in debug builds only, a model for which create gave no keyboard.
    Q_ASSERT(keyboard);
    // Records every message the keyboard emits, with its delay. send() clears the list first, so
    // it only ever holds the replies to the latest message.
    keyboard->setSender([this](const QByteArray &msg, int delayMs) { replies.append({msg, delayMs}); });
}

QList<QByteArray> Harness::send(const QByteArray &msg)
{
    replies.clear();
    keyboard->handleMessage(msg);
    QList<QByteArray> out;
    // Delays are dropped here; lastReplies() still has them until the next send.
    for (const Reply &r : replies)
        out << r.bytes;
    return out;
}

void Harness::select(int category, int area, int mode)
{
    // The order is 167, then 166, then 168. The last argument is each value's bit width: 7 bits
    // fit in one byte, and the 14-bit area takes two.
    send(sys(167, mode, 7));
    send(sys(166, category, 7));
    send(sys(168, area, 14));
}

qint64 Harness::read(int id)
{
    // Bit width of the value each system parameter returns; values() derives the bytes per value
    // from it, for example 32 bits gives (32 + 6) / 7 = 5 bytes.
    static const QMap<int, int> bits{{174, 1}, {175, 32}, {178, 32}, {179, 32}, {180, 32}, {181, 14}, {182, 2}};
    // Asks for one value of parameter id at offset 0. Anything other than exactly one reply
    // holding exactly one value gives -1.
    const QList<QByteArray> r = send(ipr(0, 3, 0, id, 0, 1));
    if (r.size() != 1)
        return -1;
    const QList<quint32> v = values(r[0], bits.value(id));
    return v.size() == 1 ? qint64(v[0]) : -1;
}

QString Harness::readName()
{
    QString name;
    // Two requests of 8 values each, at offsets 0 and 8, give the 16 characters of the name, one
    // character code per value.
    for (int offset : {0, 8}) {
        const QList<QByteArray> r = send(ipr(0, 3, 0, 176, offset, 8));
        if (r.size() != 1)
            return QStringLiteral("<no reply>");
        for (quint32 c : values(r[0], 8))
            name.append(QChar(char16_t(c)));
    }
    return name;
}

bool Harness::sendBlock(int category, int kind, int area, const QByteArray &data)
{
    // Every piece and the closing ESS must each draw exactly this one ACK and nothing else.
    const QByteArray ack = scm(ACK, category, kind, area);
    // Pieces hold at most 203 bytes, so 300 bytes go as 203 and then 97.
    for (int at = 0; at < data.size(); at += 203)
        if (send(hbs(category, kind, area, data.mid(at, 203))) != QList<QByteArray>{ack})
            return false;
    return send(scm(ESS, category, kind, area)) == QList<QByteArray>{ack};
}

bool Harness::receiveBlock(int category, int kind, int area, QByteArray &data)
{
    data.clear();
    QList<QByteArray> r = send(scm(HBR, category, kind, area));
    const QByteArray ack = scm(ACK, category, kind, area);
    // Byte 5 is the message type, so each single HBS reply is another piece; the loop ends at the
    // first reply that is not.
    while (r.size() == 1 && r[0].size() > 5 && r[0].at(5) == char(HBS)) {
        QByteArray piece;
        if (!readHbs(r[0], piece))
            return false;
        data.append(piece);
        r = send(ack);
    }
    // After the last piece the keyboard must send ESS naming the same block, and the ACK to that
    // ESS must draw no reply.
    if (r != QList<QByteArray>{scm(ESS, category, kind, area)})
        return false;
    return send(ack).isEmpty();
}

QByteArray frame(int type, const QByteArray &body)
{
    // Every message starts with this fixed 5-byte head, then the type byte and the body, and ends
    // with 0xF7.
    return QByteArray("\xF0\x7D\x19\x01\x7F", 5) + char(type) + body + char(0xF7);
}

QByteArray v14(int value)
{
    // Two 7-bit bytes, low byte first: 300 becomes 0x2C, 0x02. Bits from 14 upward are dropped.
    return QByteArray() + char(value & 0x7F) + char((value >> 7) & 0x7F);
}

QByteArray v32(quint32 value)
{
    QByteArray out;
    // Five 7-bit groups, low group first, give 35 bits of room for the 32-bit value.
    for (int i = 0; i < 5; ++i)
        out.append(char((value >> (7 * i)) & 0x7F));
    return out;
}

static QByteArray header(int category, int kind, int area, int id, int offset, int count)
{
    // The head shared by IPR and IPS: category, kind, 14-bit area, eight zero bytes, then id,
    // offset and count, with count sent as count - 1. That makes 18 bytes.
    return QByteArray() + char(category) + char(kind) + v14(area) + QByteArray(8, '\0') + v14(id) + v14(offset)
        + v14(count - 1);
}

QByteArray ipr(int category, int kind, int area, int id, int offset, int count)
{
    return frame(IPR, header(category, kind, area, id, offset, count));
}

QByteArray ipsRaw(int category, int kind, int area, int id, int offset, int count, const QByteArray &values)
{
    return frame(IPS, header(category, kind, area, id, offset, count) + values);
}

QByteArray sys(int id, quint32 value, int bits)
{
    QByteArray v;
    // (bits + 6) / 7 rounds up to whole 7-bit bytes: 7 bits take 1 byte, 14 take 2 and 32 take 5.
    for (int i = 0; i < (bits + 6) / 7; ++i)
        v.append(char((value >> (7 * i)) & 0x7F));
    // A write of one value at offset 0 to category 0, kind 3, area 0.
    return ipsRaw(0, 3, 0, id, 0, 1, v);
}

QByteArray scm(int type, int category, int kind, int area)
{
    return frame(type, QByteArray() + char(category) + char(kind) + v14(area));
}

QByteArray sbs(int mode) { return frame(SBS, QByteArray(1, char(mode))); }
QByteArray err(int code) { return frame(ERR, QByteArray(1, char(code))); }
QByteArray exi() { return frame(EXI); }

quint32 crc32(const QByteArray &bytes)
{
    // Bitwise reflected CRC-32. The expression 0u - (crc & 1u) is all ones when the low bit is
    // set, so the polynomial is XORed in only in that case.
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray hbs(int category, int kind, int area, const QByteArray &piece)
{
    QByteArray bits;  // one entry per bit, least significant first
    for (char c : piece)
        for (int b = 0; b < 8; ++b)
            bits.append(char((quint8(c) >> b) & 1));
    QByteArray packed;
    // Regroups the bit stream into 7-bit bytes, low bits first, leaving the last byte partial if
    // needed. A 203-byte piece is 1624 bits, which gives exactly 232 bytes.
    for (int at = 0; at < bits.size(); at += 7) {
        int v = 0;
        for (int b = 0; b < 7 && at + b < bits.size(); ++b)
            v |= bits[at + b] << b;
        packed.append(char(v));
    }
    // After the head and type come the category, the kind, the 14-bit area and the unpacked length
    // of the piece.
    QByteArray msg = QByteArray("\xF0\x7D\x19\x01\x7F\x05", 6) + char(category) + char(kind) + v14(area)
        + v14(piece.size()) + packed;
    // The CRC covers everything after the opening 0xF0 through the packed data, and is appended as
    // five 7-bit bytes.
    msg += v32(crc32(msg.mid(1)));
    return msg + char(0xF7);
}

bool readHbs(const QByteArray &msg, QByteArray &piece)
{
    // 18 bytes is a message with no packed data: 12 bytes of head and fields, 5 of CRC and the
    // closing byte.
    if (msg.size() < 18)
        return false;
    // Bytes 10 and 11 hold the piece length as a 14-bit value, low byte first.
    const int n = quint8(msg[10]) | (quint8(msg[11]) << 7);
    // Rounds up to whole packed bytes: 97 bytes are 776 bits, which take 111 packed bytes.
    const int packedSize = (8 * n + 6) / 7;
    if (msg.size() != 18 + packedSize)
        return false;
    quint32 crc = 0;
    for (int i = 0; i < 5; ++i)
        crc |= quint32(quint8(msg[12 + packedSize + i]) & 0x7F) << (7 * i);
    // Checks the same span that hbs() summed, from byte 1 through the last packed byte.
    if (crc != crc32(msg.mid(1, 11 + packedSize)))
        return false;
    piece.clear();
    quint32 acc = 0;
    int held = 0;
    // Adds 7 bits per packed byte and emits a byte whenever 8 or more are held. It stops once n
    // bytes are out, so the padding bits at the end are ignored.
    for (int i = 0; piece.size() < n; ++i) {
        acc |= quint32(quint8(msg[12 + i])) << held;
        held += 7;
        if (held >= 8) {
            piece.append(char(acc & 0xFF));
            acc >>= 8;
            held -= 8;
        }
    }
    return true;
}

QList<quint32> values(const QByteArray &ips, int bits)
{
    QList<quint32> out;
    // Values start at byte 24, after the 6-byte head with its type and the 18-byte header. The
    // condition at + width < size keeps the closing 0xF7 out.
    const int width = (bits + 6) / 7;
    for (int at = 24; at + width < ips.size(); at += width) {
        quint32 v = 0;
        for (int i = 0; i < width; ++i)
            v |= quint32(quint8(ips[at + i]) & 0x7F) << (7 * i);
        out << v;
    }
    return out;
}

QByteArray pattern(int size, int seed)
{
    QByteArray out(size, '\0');
    // Deterministic filler: the same size and seed always give the same bytes, so the tests can
    // compare stored data against a fresh call.
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 31 + seed * 17 + (i >> 8)) & 0xFF);
    return out;
}

}
