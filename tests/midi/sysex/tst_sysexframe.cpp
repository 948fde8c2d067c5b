// Frame, control messages, 7-bit value codec, 7-bit packing and CRC-32.
#include "sysex_helper.h"

#include "midi/sysex/ACKEncoder.h"
#include "midi/sysex/BitCodec.h"
#include "midi/sysex/Decoder.h"
#include "midi/sysex/EBSEncoder.h"
#include "midi/sysex/ERREncoder.h"
#include "midi/sysex/ESSEncoder.h"
#include "midi/sysex/EXIEncoder.h"
#include "midi/sysex/Frame.h"
#include "midi/sysex/HBREncoder.h"
#include "midi/sysex/RJCEncoder.h"
#include "midi/sysex/SBSEncoder.h"
#include "midi/sysex/msg_error.h"

#include <QtTest>

using namespace qel::vkpr::sysex;
using namespace sysextest;

class TestSysexFrame : public QObject
{
    Q_OBJECT

private slots:
    void controlMessages_data();
    void controlMessages();
    void encodeAppends();
    void getType_data();
    void getType();
    void frameChecks_data();
    void frameChecks();

    void bit2byteLength_data();
    void bit2byteLength();
    void appendBits_data();
    void appendBits();
    void valueRoundTrip_data();
    void valueRoundTrip();
    void readBitsIgnoresHighBit();

    void packing_data();
    void packing();
    void packingRoundTrip_data();
    void packingRoundTrip();
    void unpackStopsAtCountAndAtEnd();

    void crc32_data();
    void crc32();
};

void TestSysexFrame::controlMessages_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("expected");

    // EXI shows the bare frame: F0, the maker byte, the signature 0x19 0x01 0x7F, the type byte
    // (0x09 here), then F7. The ERR rows show that frame(type, payload) builds this same layout
    // with the payload between the type byte and F7.
    QTest::newRow("EXI is seven bytes") << encoded(EXIEncoder())
                                        << bytes({0xF0, MK, 0x19, 0x01, 0x7F, 0x09, 0xF7});
    // The area is sent as 14 bits, low 7-bit group first. For example, 200 = 0x48 + 1 * 128,
    // giving 0x48 0x01.
    QTest::newRow("ACK 30/1/200") << encoded(ACKEncoder(30, 1, 200))
                                  << bytes({0xF0, MK, 0x19, 0x01, 0x7F, 0x0A, 0x1E, 0x01, 0x48, 0x01, 0xF7});
    QTest::newRow("ERR 2") << encoded(ERREncoder(2)) << bytes({0xF0, MK, 0x19, 0x01, 0x7F, 0x0F, 0x02, 0xF7});
    QTest::newRow("ERR timeout") << encoded(ERREncoder(ERREncoder::Timeout)) << frame(15, bytes({0x00}));
    QTest::newRow("SBS to keyboard") << encoded(SBSEncoder(SBSEncoder::ToKeyboard)) << frame(8, bytes({0x03}));
    QTest::newRow("SBS from keyboard") << encoded(SBSEncoder(2)) << frame(8, bytes({0x02}));
    // RJC's value 55 fits in the low group, so the high group is 0.
    QTest::newRow("RJC") << encoded(RJCEncoder(31, 3, 55)) << frame(11, bytes({31, 3, 55, 0}));
    // 0x3FFF fills both 7-bit groups, giving 0x7F 0x7F.
    QTest::newRow("ESS") << encoded(ESSEncoder(36, 1, 0x3FFF)) << frame(13, bytes({36, 1, 0x7F, 0x7F}));
    // 128 is exactly one unit of the high group, giving 0x00 0x01.
    QTest::newRow("EBS") << encoded(EBSEncoder(37, 3, 128)) << frame(14, bytes({37, 3, 0x00, 0x01}));
    QTest::newRow("HBR") << encoded(HBREncoder(38, 1, 7)) << frame(4, bytes({38, 1, 7, 0}));
    // The area field holds 14 bits; larger areas are masked rather than spilling into bit 7.
    QTest::newRow("area 16384 masked") << encoded(ACKEncoder(30, 1, 16384)) << frame(10, bytes({30, 1, 0, 0}));
    // 65535 & 0x3FFF = 0x3FFF, so both groups come out full, just as 16384 & 0x3FFF = 0 leaves
    // both empty.
    QTest::newRow("area 65535 masked") << encoded(ACKEncoder(30, 1, 65535)) << frame(10, bytes({30, 1, 0x7F, 0x7F}));
}

void TestSysexFrame::controlMessages()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, expected);
    // Comparing hex text makes a failure print the differing bytes readably.
    QCOMPARE(message.toHex(' '), expected.toHex(' '));
}

// encode appends after bytes already in the buffer, so two encoders can chain into one buffer
// behind a prefix.
void TestSysexFrame::encodeAppends()
{
    QByteArray msg = bytes({0x12, 0x34});
    ACKEncoder ack(30, 1, 200);
    ack.encode(msg);
    EXIEncoder().encode(msg);
    QCOMPARE(msg.toHex(' '), (bytes({0x12, 0x34}) + encoded(ack) + encoded(EXIEncoder())).toHex(' '));
    // encode leaves the encoder as it was: a second call gives the same bytes.
    QCOMPARE(encoded(ack), encoded(ACKEncoder(30, 1, 200)));
}

void TestSysexFrame::getType_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("type"); // -1: msg_error 1

    // The type sits at index 5, so fewer than six bytes makes getType throw msg_error with code 1.
    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("5 bytes") << bytes({0xF0, MK, 0x19, 0x01, 0x7F}) << -1;
    QTest::newRow("6 bytes") << bytes({0xF0, MK, 0x19, 0x01, 0x7F, 0x0A}) << 10;
    QTest::newRow("ACK") << encoded(ACKEncoder(1, 1, 1)) << 10;
    // Only byte 5 is looked at; the frame is checked by decode.
    QTest::newRow("garbage") << bytes({0, 0, 0, 0, 0, 0xFE, 0}) << 0xFE;
}

void TestSysexFrame::getType()
{
    QFETCH(QByteArray, message);
    QFETCH(int, type);
    // A row either yields a type, or throws and must then be a -1 row with code 1.
    try {
        const int got = Decoder::getType(message);
        QCOMPARE(got, type);
    } catch (const msg_error &e) {
        QCOMPARE(type, -1);
        QCOMPARE(e.code, 1);
    }
}

void TestSysexFrame::frameChecks_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("headerOk");
    QTest::addColumn<bool>("footerOk");

    // Each copy of the good seven-byte EXI frame breaks one byte: 1 is the maker id, 4 is the last
    // signature byte, 0 is the F0 and 6 is the F7.
    const QByteArray good = encoded(EXIEncoder());
    QByteArray wrongMaker = good;
    wrongMaker[1] = char(0x44);
    QByteArray wrongFixed = good;
    wrongFixed[4] = char(0x7E);
    QByteArray noStart = good;
    noStart[0] = char(0xF1);
    QByteArray noEnd = good;
    noEnd[6] = char(0x00);

    QTest::newRow("good") << good << true << true;
    QTest::newRow("wrong maker id") << wrongMaker << false << true;
    QTest::newRow("wrong fixed byte") << wrongFixed << false << true;
    QTest::newRow("no F0") << noStart << false << true;
    QTest::newRow("no F7") << noEnd << true << false;
    QTest::newRow("empty") << QByteArray() << false << false;
    QTest::newRow("4 bytes") << good.left(4) << false << false;
    // Five bytes hold a complete header, but the last byte is 0x7F rather than F7, so the footer
    // check fails.
    QTest::newRow("signature only") << good.left(5) << true << false;
    // The type byte is not part of the header check.
    QTest::newRow("any type") << frame(0x6F, {}) << true << true;
}

void TestSysexFrame::frameChecks()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, headerOk);
    QFETCH(bool, footerOk);

    // A code-1 msg_error counts as a failed check. Any other exception is rethrown by the throw in
    // the conditional, so it surfaces as a test error rather than a false.
    auto passes = [](void (*check)(const QByteArray &), const QByteArray &msg) {
        try {
            check(msg);
            return true;
        } catch (const msg_error &e) {
            return e.code == 1 ? false : throw;
        }
    };
    QCOMPARE(passes(&Decoder::checkHeader, message), headerOk);
    QCOMPARE(passes(&Decoder::checkFooter, message), footerOk);
}

void TestSysexFrame::bit2byteLength_data()
{
    QTest::addColumn<unsigned int>("bits");
    QTest::addColumn<unsigned int>("length");

    // The length is ceil(bits / 7). For example, 8 bits need 2 bytes and 29 bits need 5.
    const unsigned int cases[][2] = {{0, 0},  {1, 1},  {7, 1},  {8, 2},  {14, 2}, {15, 3},
                                     {21, 3}, {22, 4}, {28, 4}, {29, 5}, {32, 5}, {35, 5}};
    for (const auto &c : cases)
        QTest::addRow("%u bits", c[0]) << c[0] << c[1];
    // Only the low 8 bits of the width count.
    QTest::newRow("256 is 0") << 256u << 0u;
    // 263 & 0xFF = 7, which fits in one byte.
    QTest::newRow("263 is 7") << 263u << 1u;
}

void TestSysexFrame::bit2byteLength()
{
    QFETCH(unsigned int, bits);
    QFETCH(unsigned int, length);
    QCOMPARE(qel::vkpr::sysex::bit2byteLength(bits), length);
}

void TestSysexFrame::appendBits_data()
{
    QTest::addColumn<unsigned int>("bits");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QByteArray>("expected");

    // appendBits masks the value to the width, then writes 7 bits per byte, low group first. That
    // is why 0x4000 at 14 bits becomes two zero bytes.
    QTest::newRow("14 bits max") << 14u << quint32(0x3FFF) << bytes({0x7F, 0x7F});
    QTest::newRow("14 bits masked") << 14u << quint32(0x4000) << bytes({0x00, 0x00});
    QTest::newRow("14 bits 200") << 14u << quint32(200) << bytes({0x48, 0x01});
    // Four full groups carry 28 bits, and the fifth carries the top 4 bits as 0x0F.
    QTest::newRow("32 bits all ones") << 32u << quint32(0xFFFFFFFF) << bytes({0x7F, 0x7F, 0x7F, 0x7F, 0x0F});
    // Bit 31 lands in the fifth group at position 31 - 28 = 3, giving 0x08.
    QTest::newRow("32 bits top bit") << 32u << quint32(0x80000000) << bytes({0, 0, 0, 0, 0x08});
    QTest::newRow("7 bits masked") << 7u << quint32(0x80) << bytes({0x00});
    QTest::newRow("1 bit") << 1u << quint32(3) << bytes({0x01});
    // 0xFF splits into 0x7F and 0x01.
    QTest::newRow("8 bits") << 8u << quint32(0xFF) << bytes({0x7F, 0x01});
    QTest::newRow("0 bits") << 0u << quint32(5) << QByteArray();
    // Groups above bit 31 exist for widths up to 35 but can only be empty.
    QTest::newRow("35 bits") << 35u << quint32(0xFFFFFFFF) << bytes({0x7F, 0x7F, 0x7F, 0x7F, 0x0F});
    // 40 bits take six groups, and the sixth has no value bits left to hold.
    QTest::newRow("40 bits") << 40u << quint32(0xFFFFFFFF) << bytes({0x7F, 0x7F, 0x7F, 0x7F, 0x0F, 0x00});
}

void TestSysexFrame::appendBits()
{
    QFETCH(unsigned int, bits);
    QFETCH(quint32, value);
    QFETCH(QByteArray, expected);

    // The leading 0xAA checks that appendBits appends instead of overwriting.
    QByteArray msg = bytes({0xAA});
    qel::vkpr::sysex::appendBits(msg, bits, value);
    QCOMPARE(msg.toHex(' '), (bytes({0xAA}) + expected).toHex(' '));
}

void TestSysexFrame::valueRoundTrip_data()
{
    QTest::addColumn<unsigned int>("bits");

    for (unsigned int bits = 1; bits <= 32; ++bits)
        QTest::addRow("%u bits", bits) << bits;
}

void TestSysexFrame::valueRoundTrip()
{
    QFETCH(unsigned int, bits);

    // Shifting a 32-bit 1 by 32 is undefined, so the full width is taken as a special case.
    const quint32 mask = bits == 32 ? 0xFFFFFFFFu : (quint32(1) << bits) - 1;
    // The test values are zero, one, all ones, all ones but the top bit, and two alternating bit
    // patterns cut to the width.
    for (quint32 value : {quint32(0), quint32(1), mask, mask >> 1, quint32(0xA5A5A5A5) & mask, quint32(0x5A5A5A5A) & mask}) {
        QByteArray msg;
        qel::vkpr::sysex::appendBits(msg, bits, value);
        QCOMPARE(quint32(msg.size()), qel::vkpr::sysex::bit2byteLength(bits));
        for (char c : msg)
            QVERIFY(quint8(c) < 0x80);
        QCOMPARE(readBits(msg.constData(), bits), value);
    }
}

void TestSysexFrame::readBitsIgnoresHighBit()
{
    const QByteArray data = bytes({0xFF, 0x81});
    // Only the low 7 bits of each byte count: 0x7F | (0x01 << 7) = 0xFF.
    QCOMPARE(readBits(data.constData(), 14), quint32(0x7F | (0x01 << 7)));
}

void TestSysexFrame::packing_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("packed");

    QTest::newRow("empty") << QByteArray() << QByteArray();
    // Seven bytes are 56 bits, which make exactly eight 7-bit bytes.
    QTest::newRow("seven 0xFF") << QByteArray(7, char(0xFF)) << QByteArray(8, char(0x7F));
    // Bits 0 to 6 of 0x80 are zero, and bit 7 starts the second packed byte as 0x01.
    QTest::newRow("single 0x80") << bytes({0x80}) << bytes({0x00, 0x01});
    QTest::newRow("single 0x7F") << bytes({0x7F}) << bytes({0x7F, 0x00});
    // LSB of byte 0 first: 0x01 0x02 is the stream ...0000010 00000001.
    QTest::newRow("two bytes") << bytes({0x01, 0x02}) << bytes({0x01, 0x04, 0x00});
    // 64 bits need ceil(64 / 7) = 10 bytes, and the last holds a single bit.
    QTest::newRow("eight 0xFF") << QByteArray(8, char(0xFF))
                                << (QByteArray(8, char(0x7F)) + bytes({0x7F, 0x01}));
}

void TestSysexFrame::packing()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, packed);

    QByteArray msg;
    appendPacked(msg, data);
    QCOMPARE(msg.toHex(' '), packed.toHex(' '));
    QCOMPARE(packedLength(data.size()), packed.size());
    // unpack is given the data length, so it stops once the original bytes are rebuilt.
    QCOMPARE(unpack(packed.constData(), packed.size(), data.size()).toHex(' '), data.toHex(' '));
}

void TestSysexFrame::packingRoundTrip_data()
{
    QTest::addColumn<int>("length");

    // The lengths sit on both sides of multiples of 7, where a group boundary changes.
    for (int n : {1, 2, 6, 7, 8, 13, 14, 15, 49, 100, 202, 203, 204, 1000})
        QTest::addRow("%d bytes", n) << n;
}

void TestSysexFrame::packingRoundTrip()
{
    QFETCH(int, length);

    const QByteArray data = noise(length, quint32(length));
    QByteArray msg;
    appendPacked(msg, data);
    QCOMPARE(msg.size(), packedLength(length));
    // This is ceil(8n / 7) in integer form. For example, n = 7 gives 62 / 7 = 8.
    QCOMPARE(msg.size(), (8 * length + 6) / 7);
    for (char c : msg)
        QVERIFY(quint8(c) < 0x80);
    QCOMPARE(unpack(msg.constData(), msg.size(), length), data);
}

void TestSysexFrame::unpackStopsAtCountAndAtEnd()
{
    const QByteArray data = noise(14, 7);
    QByteArray packed;
    appendPacked(packed, data);
    // 14 bytes are 112 bits, which make 16 packed bytes.
    QCOMPARE(packed.size(), 16);

    // Seven bytes need only 56 of the 64 bits of eight packed bytes: the rest is not data.
    QCOMPARE(unpack(packed.constData(), packed.size(), 7), data.left(7));
    QCOMPARE(unpack(packed.constData(), packed.size(), 0), QByteArray());
    // Running out of packed bytes ends early instead of reading further.
    QCOMPARE(unpack(packed.constData(), 8, 14), data.left(7));
    QCOMPARE(unpack(packed.constData(), 0, 14), QByteArray());
    // Bit 7 of a packed byte is not data.
    QByteArray dirty = packed;
    for (char &c : dirty)
        c = char(quint8(c) | 0x80);
    QCOMPARE(unpack(dirty.constData(), dirty.size(), 14), data);
}

void TestSysexFrame::crc32_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<quint32>("crc");

    // 0xCBF43926 is the standard CRC-32 check value for "123456789". An empty input gives 0.
    QTest::newRow("check value") << QByteArray("123456789") << quint32(0xCBF43926);
    QTest::newRow("empty") << QByteArray() << quint32(0);
    QTest::newRow("one zero byte") << bytes({0x00}) << quint32(0xD202EF8D);
    QTest::newRow("a") << QByteArray("a") << quint32(0xE8B7BE43);
}

void TestSysexFrame::crc32()
{
    QFETCH(QByteArray, data);
    QFETCH(quint32, crc);
    QCOMPARE(crc32Of(data), crc);
}

QTEST_GUILESS_MAIN(TestSysexFrame)
#include "tst_sysexframe.moc"
