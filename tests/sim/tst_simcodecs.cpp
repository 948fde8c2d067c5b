// The program's own message codecs and the simulated keyboard understand each other.
#include "sim_helper.h"

#include "midi/sysex/HBREncoder.h"
#include "midi/sysex/HBSDecoder.h"
#include "midi/sysex/HBSEncoder.h"
#include "midi/sysex/IPREncoder.h"
#include "midi/sysex/IPSDecoder.h"
#include "midi/sysex/IPSEncoder.h"
#include "midi/sysex/SBSEncoder.h"
#include "midi/sysex/ACKEncoder.h"
#include "midi/sysex/ESSEncoder.h"
#include "midi/sysex/EBSEncoder.h"
#include "midi/sysex/msg_error.h"

#include <QtTest>

using namespace simtest;
using namespace qel::vkpr;

class SimCodecsTest : public QObject
{
    Q_OBJECT

private slots:
    void parameterReads_data();
    void parameterReads();
    void writesAndTransfers();

private:
    // The encoders write into a QByteArray supplied by the caller; this wraps that into a returned
    // value.
    static QByteArray encode(const sysex::Encoder &e)
    {
        QByteArray msg;
        e.encode(msg);
        return msg;
    }
};

void SimCodecsTest::parameterReads_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("count");
    // The expected values, as the program's IPSDecoder returns them.
    QTest::addColumn<QVector<int>>("expected");
    QTest::newRow("probe") << 0 << 3 << 0 << 182 << 0 << 1 << QVector<int>{0};
    // The model name is 16 values: its characters followed by zeros.
    QTest::newRow("model name") << 0 << 3 << 0 << 0 << 0 << 16
        << QVector<int>{'F', 'e', 'r', 'r', 'o', '-', 'A', '1', 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("identifier") << 0 << 3 << 0 << 2 << 0 << 8 << QVector<int>{'V', 'K', '7', '-', '1', 0, 0, 0};
    QTest::newRow("occupied") << 0 << 3 << 0 << 174 << 0 << 1 << QVector<int>{1};
    QTest::newRow("size") << 0 << 3 << 0 << 175 << 0 << 1 << QVector<int>{70000};
    // Offset 8 with 8 values reads the second half of "Long Song Title": 'g', ' ', "Title", then
    // one space of padding.
    QTest::newRow("name, second half") << 0 << 3 << 0 << 176 << 8 << 8 << QVector<int>{'g', ' ', 'T', 'i', 't', 'l', 'e', ' '};
    QTest::newRow("total") << 0 << 3 << 0 << 178 << 0 << 1 << QVector<int>{1638400};
    QTest::newRow("capacity") << 0 << 3 << 0 << 179 << 0 << 1 << QVector<int>{327680};
    // Free space is the total minus the 70000 bytes stored in setup.
    QTest::newRow("free") << 0 << 3 << 0 << 180 << 0 << 1 << QVector<int>{1638400 - 70000};
    // Category 36's parameter 1 reports the 70000-byte size of area 4.
    QTest::newRow("directory size") << 36 << 1 << 4 << 1 << 0 << 1 << QVector<int>{70000};
    QTest::newRow("delete setting") << 2 << 1 << 0 << 4 << 0 << 1 << QVector<int>{5};
}

void SimCodecsTest::parameterReads()
{
    QFETCH(int, category);
    QFETCH(int, kind);
    QFETCH(int, area);
    QFETCH(int, id);
    QFETCH(int, offset);
    QFETCH(int, count);
    QFETCH(QVector<int>, expected);

    Harness h;
    // Every row starts with category 36, area 4 holding 70000 named bytes, and that area selected.
    h.kb().editMemory([](sim::Memory &m) { m.store(36, 4, QByteArray(70000, 's'), QStringLiteral("Long Song Title")); });
    h.select(36, 4);
    sysex::IPREncoder request(category, kind);
    request.setArea(quint16(area));
    request.setId(quint16(id));
    request.setOffset(quint16(offset));
    // setLength takes count - 1, the form sent on the wire, so a request for 16 values goes out as
    // 15.
    request.setLength(quint16(count - 1));
    const QByteArray ipr = encode(request);
    const QList<QByteArray> r = h.send(ipr);
    QCOMPARE(r.size(), 1);
    sysex::IPSDecoder reply;
    reply.setRequest(ipr);
    // decode reports failure by throwing msg_error, which becomes a test failure carrying its
    // code.
    try {
        reply.decode(r[0]);
    } catch (const sysex::msg_error &e) {
        QFAIL(qPrintable(QStringLiteral("the program cannot read the reply: msg_error %1").arg(e.code)));
    }
    QCOMPARE(reply.values(), expected);
    QVERIFY2(h.kb().violations().isEmpty(), qPrintable(h.kb().violations().join('\n')));
}

void SimCodecsTest::writesAndTransfers()
{
    Harness h;
    // Encodes one IPS write with the program's encoder and returns true only when the write draws
    // no reply.
    auto write = [&](int category, int kind, int area, int id, int offset, const QVector<int> &values) {
        sysex::IPSEncoder e(category, kind);
        e.setArea(quint16(area));
        e.setId(quint16(id));
        e.setOffset(quint16(offset));
        e.setValues(values);
        return h.send(encode(e)).isEmpty();
    };
    // Nine values of 0x55 at offset 261 of category 48, kind 1, area 0, which the keyboard must
    // accept without a reply.
    QVERIFY(write(48, 1, 0, 0, 261, QVector<int>(9, 0x55)));
    // Selection writes in the same order select() uses: mode 1, category 37, area 3.
    QVERIFY(write(0, 3, 0, 167, 0, {1}));
    QVERIFY(write(0, 3, 0, 166, 0, {37}));
    QVERIFY(write(0, 3, 0, 168, 0, {3}));
    QVERIFY(write(0, 3, 0, 209, 0, {0}));
    QVERIFY(write(37, 1, 3, 2, 0, {0}));

    const QByteArray data = pattern(500, 11);
    // The whole send uses the program's own encoders, and every piece from splitPieces must draw
    // one ACK for 37, 1, 3.
    QCOMPARE(h.send(encode(sysex::SBSEncoder(3))), QList<QByteArray>{encode(sysex::ACKEncoder(37, 1, 3))});
    for (const QByteArray &piece : sysex::HBSEncoder::splitPieces(data)) {
        sysex::HBSEncoder e(37, 1, 3);
        e.setData(piece);
        QCOMPARE(h.send(encode(e)), QList<QByteArray>{encode(sysex::ACKEncoder(37, 1, 3))});
    }
    QCOMPARE(h.send(encode(sysex::ESSEncoder(37, 1, 3))), QList<QByteArray>{encode(sysex::ACKEncoder(37, 1, 3))});
    QVERIFY(h.send(encode(sysex::EBSEncoder(37, 1, 3))).isEmpty());
    QCOMPARE(h.kb().memory().area(37, 3).data, data);

    // And back: the keyboard's pieces decode with the program's decoder.
    QCOMPARE(h.send(encode(sysex::SBSEncoder(2))).size(), 1);
    // Pieces come back one per ACK until the keyboard sends something other than an HBS, which
    // must be the ESS checked below.
    QList<QByteArray> r = h.send(encode(sysex::HBREncoder(37, 1, 3)));
    QByteArray received;
    while (r.size() == 1 && r[0].at(5) == char(HBS)) {
        sysex::HBSDecoder d;
        try {
            d.decode(r[0]);
        } catch (const sysex::msg_error &e) {
            QFAIL(qPrintable(QStringLiteral("msg_error %1").arg(e.code)));
        }
        received += d.data();
        r = h.send(encode(sysex::ACKEncoder(37, 1, 3)));
    }
    // The closing ESS must match the program's own encoding byte for byte.
    QCOMPARE(r, QList<QByteArray>{encode(sysex::ESSEncoder(37, 1, 3))});
    QVERIFY(h.send(encode(sysex::ACKEncoder(37, 1, 3))).isEmpty());
    QVERIFY(h.send(encode(sysex::EBSEncoder(37, 1, 3))).isEmpty());
    QCOMPARE(received, data);

    // The delete: parameter 0xFFFF as the program writes it.
    QVERIFY(write(0, 3, 0, 167, 0, {3}));
    // 167 has just been set to 3, and category 37, area 3 stay selected from the writes above.
    sysex::IPSEncoder execute(0, 3);
    execute.setId(0xFFFF);
    execute.setValue(0);
    QVERIFY(h.send(encode(execute)).isEmpty());
    // The selected area must now be empty.
    QVERIFY(!h.kb().memory().area(37, 3).occupied);
    QVERIFY2(h.kb().violations().isEmpty(), qPrintable(h.kb().violations().join('\n')));
}

QTEST_GUILESS_MAIN(SimCodecsTest)
#include "tst_simcodecs.moc"
