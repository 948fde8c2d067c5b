// HBS pieces: layout, sizes, round trips, CRC and length checks on received pieces.
#include "sysex_helper.h"

#include "midi/sysex/BitCodec.h"
#include "midi/sysex/HBSDecoder.h"
#include "midi/sysex/HBSEncoder.h"
#include "midi/sysex/msg_error.h"

#include <QtTest>

using namespace qel::vkpr::sysex;
using namespace sysextest;

namespace {

// The defaults, category 30, kind 1 and area 3, match the header craft() writes, so messages built
// both ways agree.
QByteArray piece(const QByteArray &data, int category = 30, int kind = 1, quint16 area = 3)
{
    HBSEncoder hbs(category, kind, area);
    hbs.setData(data);
    return encoded(hbs);
}

// An HBS with arbitrary fields and packed bytes but a correct CRC, as a faulty peer might send it.
QByteArray craft(int length, const QByteArray &packed)
{
    // frame(5, {}) is seven bytes; dropping its F7 leaves the six-byte start with type 5 to build
    // on.
    QByteArray msg = frame(5, {});
    msg.chop(1);
    // Category 30, kind 1 and area 3 in two bytes, the header piece() writes by default.
    msg.append(bytes({30, 1, 3, 0}));
    appendBits(msg, 14, quint32(length));
    msg.append(packed);
    // The CRC covers everything after F0, so it matches whatever length and packed bytes were
    // written; a rejection of such a message comes from the frame and length checks, not the CRC.
    appendBits(msg, 32, crc32Of(msg.constData() + 1, msg.size() - 1));
    msg.append(char(0xF7));
    return msg;
}

}

class TestBulkMessage : public QObject
{
    Q_OBJECT

private slots:
    void layoutOfOneBytePiece();
    void pieceSplitting_data();
    void pieceSplitting();
    void roundTrip_data();
    void roundTrip();
    void encodeAppendsWithOwnCrc();
    void tamperedBytes();
    void malformedPieces_data();
    void malformedPieces();
    void garbage();
};

void TestBulkMessage::layoutOfOneBytePiece()
{
    const QByteArray msg = piece(bytes({0x80}), 30, 1, 200);
    // One data byte packs into (8 + 6) / 7 = 2 bytes, so with 20 bytes in all the fixed parts take
    // 18.
    QCOMPARE(msg.size(), 20);
    QCOMPARE(msg.left(14).toHex(' '),
             bytes({0xF0, MK, 0x19, 0x01, 0x7F, 0x05, 0x1E, 0x01, 0x48, 0x01, 0x01, 0x00, 0x00, 0x01}).toHex(' '));
    // CRC over maker id through the last packed byte, five groups low first, then F7.
    QByteArray crc;
    // Building the expected CRC with the same appendBits makes the five bytes directly comparable.
    appendBits(crc, 32, crc32Of(msg.mid(1, 13)));
    QCOMPARE(msg.mid(14, 5).toHex(' '), crc.toHex(' '));
    QCOMPARE(quint8(msg.at(19)), quint8(0xF7));
}

void TestBulkMessage::pieceSplitting_data()
{
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<QList<int>>("pieceSizes");
    QTest::addColumn<QList<int>>("messageSizes");

    // Pieces hold at most 203 bytes and the empty block gives none; a full piece is 18 + (8 × 203
    // + 6) / 7 = 18 + 232 = 250 bytes, and each byte beyond a multiple of 203 starts a new 20-byte
    // piece.
    QTest::newRow("empty block") << 0 << QList<int>{} << QList<int>{};
    QTest::newRow("1 byte") << 1 << QList<int>{1} << QList<int>{20};
    QTest::newRow("203 bytes") << 203 << QList<int>{203} << QList<int>{250};
    QTest::newRow("204 bytes") << 204 << QList<int>{203, 1} << QList<int>{250, 20};
    QTest::newRow("406 bytes") << 406 << QList<int>{203, 203} << QList<int>{250, 250};
    QTest::newRow("407 bytes") << 407 << QList<int>{203, 203, 1} << QList<int>{250, 250, 20};
}

void TestBulkMessage::pieceSplitting()
{
    QFETCH(int, blockSize);
    QFETCH(QList<int>, pieceSizes);
    QFETCH(QList<int>, messageSizes);

    const QByteArray block = noise(blockSize, 11);
    const QList<QByteArray> pieces = HBSEncoder::splitPieces(block);
    QList<int> sizes;
    QList<int> lengths;
    QByteArray joined;
    HBSDecoder decoder;
    // One decoder serves every piece; joining the data of each decode must give back the block
    // byte for byte.
    for (const QByteArray &p : pieces) {
        sizes.append(p.size());
        const QByteArray msg = piece(p);
        lengths.append(msg.size());
        QCOMPARE(decodeError(decoder, msg), 0);
        joined.append(decoder.data());
    }
    QCOMPARE(sizes, pieceSizes);
    QCOMPARE(lengths, messageSizes);
    QCOMPARE(joined, block);
}

void TestBulkMessage::roundTrip_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("area");

    QTest::newRow("empty piece") << 0 << 30 << 1 << 0;
    QTest::newRow("1 byte") << 1 << 31 << 1 << 55;
    QTest::newRow("6 bytes") << 6 << 36 << 1 << 1;
    QTest::newRow("7 bytes") << 7 << 37 << 1 << 2;
    QTest::newRow("8 bytes") << 8 << 38 << 1 << 16383;
    QTest::newRow("100 bytes") << 100 << 48 << 3 << 128;
    QTest::newRow("full piece") << 203 << 30 << 1 << 99;
    // Larger pieces from the keyboard are legal; only our own sender keeps to 203.
    QTest::newRow("1000 bytes") << 1000 << 30 << 1 << 1;
}

void TestBulkMessage::roundTrip()
{
    QFETCH(int, length);
    QFETCH(int, category);
    QFETCH(int, kind);
    QFETCH(int, area);

    const QByteArray data = noise(length, quint32(length) + 1);
    const QByteArray msg = piece(data, category, kind, quint16(area));
    // (8n + 6) / 7 is n bytes as 7-bit groups rounded up; 100 bytes pack into 806 / 7 = 115.
    QCOMPARE(msg.size(), HBSEncoder::FIXED_LENGTH + (8 * length + 6) / 7);
    // Between F0 and F7 every byte must have its top bit clear, whatever noise() put into the
    // data.
    for (int i = 1; i < msg.size() - 1; ++i)
        QVERIFY(quint8(msg.at(i)) < 0x80);

    HBSDecoder decoder;
    QCOMPARE(decodeError(decoder, msg), 0);
    QCOMPARE(decoder.data(), data);
    QCOMPARE(decoder.category(), category);
    QCOMPARE(decoder.kind(), kind);
    QCOMPARE(int(decoder.area()), area);
}

void TestBulkMessage::encodeAppendsWithOwnCrc()
{
    HBSEncoder hbs(30, 1, 3);
    hbs.setData(QByteArray("rhythm"));
    // Four bytes already in the array stand for an earlier message.
    QByteArray msg = bytes({0xF0, 0x01, 0x02, 0xF7});
    hbs.encode(msg);
    // The tail equals a standalone encoding, so the CRC covers only the new message and none of
    // the bytes before it.
    QCOMPARE(msg.mid(4), encoded(hbs));
}

void TestBulkMessage::tamperedBytes()
{
    const QByteArray data = noise(50, 5);
    const QByteArray good = piece(data);
    // Twelve bytes of header and length field come before the packed data, so packedEnd is the
    // first CRC byte: 50 bytes pack into 58, giving 70.
    const int packedEnd = 12 + packedLength(data.size());

    HBSDecoder decoder;
    // The frame check runs first: a changed signature is malformed before the CRC is looked at.
    for (int i = 1; i < 5; ++i) {
        QByteArray bad = good;
        bad[i] = char(quint8(bad.at(i)) ^ 0x01);
        QCOMPARE(decodeError(decoder, bad), 1);
    }
    // Each flip from the type byte through the last packed byte must give error 2, the CRC
    // failure, and leave data() empty.
    for (int i = 5; i < packedEnd; ++i) {
        QByteArray bad = good;
        bad[i] = char(quint8(bad.at(i)) ^ 0x01);
        QVERIFY2(decodeError(decoder, bad) == 2, qPrintable(QString("byte %1").arg(i)));
        QVERIFY(decoder.data().isEmpty());
    }
    // The CRC still matches, so only the frame check catches a changed F7.
    QByteArray noEnd = good;
    noEnd[noEnd.size() - 1] = char(0x77);
    QCOMPARE(decodeError(decoder, noEnd), 1);
}

void TestBulkMessage::malformedPieces_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("error");

    // Seven bytes pack into exactly (56 + 6) / 7 = 8.
    const QByteArray seven = noise(7, 3);
    QByteArray packed;
    appendPacked(packed, seven);

    QTest::newRow("exact") << craft(7, packed) << 0;
    // A packed part longer than needed is tolerated: unpacking stops after n bytes.
    QTest::newRow("spare packed byte") << craft(7, packed + bytes({0x00})) << 0;
    // Seven packed bytes hold only 49 bits, too few for seven data bytes.
    QTest::newRow("packed part one byte short") << craft(7, packed.left(7)) << 1;
    // A length of 8 needs (64 + 6) / 7 = 10 packed bytes, two more than given.
    QTest::newRow("length field 8 for 7 bytes") << craft(8, packed) << 1;
    // 16383 is the largest value the 14-bit length field holds; its packed part would run far past
    // the message.
    QTest::newRow("length field at maximum") << craft(16383, packed) << 1;
    // One data byte needs two packed bytes.
    QTest::newRow("nothing packed for 1 byte") << craft(1, {}) << 1;
    // Length 0 with nothing packed is the 18-byte smallest valid piece.
    QTest::newRow("fixed parts only") << craft(0, {}) << 0;
    // Without its leading F0 the same message is 17 bytes, one short of the fixed parts.
    QTest::newRow("17 bytes") << craft(0, {}).mid(1) << 1;
}

void TestBulkMessage::malformedPieces()
{
    QFETCH(QByteArray, message);
    QFETCH(int, error);

    HBSDecoder decoder;
    QCOMPARE(decodeError(decoder, message), error);
}

void TestBulkMessage::garbage()
{
    // 30 data bytes pack into 35, so good is 53 bytes long.
    const QByteArray good = piece(noise(30, 8));
    HBSDecoder decoder;
    // Every truncation: too short for the fixed parts, or the CRC no longer lines up.
    for (int n = 0; n < good.size(); ++n) {
        const int error = decodeError(decoder, good.left(n));
        QVERIFY2(error == 1 || error == 2, qPrintable(QString("prefix %1").arg(n)));
        // The prefix one byte short is not closed, since adding F7 to it rebuilds the good
        // message.
        if (n < good.size() - 1) {
            const int closed = decodeError(decoder, good.left(n) + bytes({0xF7}));
            QVERIFY2(closed == 1 || closed == 2, qPrintable(QString("closed prefix %1").arg(n)));
        }
    }
    // Below FIXED_LENGTH the answer must always be the malformed code 1, never the CRC code.
    for (int n = 0; n < HBSEncoder::FIXED_LENGTH; ++n)
        QCOMPARE(decodeError(decoder, good.left(n)), 1);

    // Noise after a valid frame start, with and without a valid CRC.
    for (quint32 seed = 1; seed <= 2000; ++seed) {
        const QByteArray body = noise(int(seed % 300), seed);
        // good.left(6) is F0, the signature and type 5; a random body behind it must fail as
        // malformed or on the CRC.
        QByteArray msg = good.left(6) + body + bytes({0xF7});
        int error = decodeError(decoder, msg);
        QVERIFY(error == 1 || error == 2);
        // seed % 0x4000 keeps the length within the 14-bit field while the body may hold bytes of
        // 0x80 and above; a successful decode must return exactly that many bytes.
        QByteArray sealed = craft(int(seed % 0x4000), body);
        error = decodeError(decoder, sealed);
        QVERIFY(error == 0 || error == 1);
        if (error == 0)
            QCOMPARE(decoder.data().size(), int(seed % 0x4000));
    }
}

QTEST_GUILESS_MAIN(TestBulkMessage)
#include "tst_bulkmessage.moc"
