// The simulated keyboard's parameter replies, selections, memory figures, delete and strictness.
#include "sim_helper.h"

#include <QtTest>

using namespace simtest;
using qel::vkpr::sim::Memory;

// Qt Test slots that send raw requests through the harness and compare replies, memory state and
// recorded violations.
class SimParametersTest : public QObject
{
    Q_OBJECT

private slots:
    void probeReplyIsByteExact();
    void modelNameAndIdentifier_data();
    void modelNameAndIdentifier();
    void shortNameModelAnswersOnlyEightValues();
    void areaListingAndMemoryFigures();
    void areaCountNeedsEnumerationMode();
    void deleteWithDisplayImageAndSettingWriteBack();
    void directoryParameterPointsAtArea();
    void unexpectedRequests_data();
    void unexpectedRequests();
};

void SimParametersTest::probeReplyIsByteExact()
{
    Harness h;
    // A 25-byte read request. The expected reply differs from it at byte 5 and is one byte longer.
    const QByteArray probe = QByteArray::fromHex("F07D19017F0000030000000000000000000036010000" "0000F7");
    QCOMPARE(probe.size(), 25);
    const QList<QByteArray> r = h.send(probe);
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0], QByteArray::fromHex("F07D19017F0100030000000000000000000036010000" "000000F7"));
    QVERIFY2(h.kb().violations().isEmpty(), qPrintable(h.kb().violations().join('\n')));
}

void SimParametersTest::modelNameAndIdentifier_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("identifier");
    QTest::newRow("A1") << "Ferro-A1" << "VK7-1";
    QTest::newRow("B1") << "Ferro-B1" << "VK7-2-1";
    QTest::newRow("B2") << "Ferro-B2" << "VK7-2-2";
}

// A 16-value read of parameter 0 returns the model name, and an 8-value read of parameter 2
// returns the identifier. The reply is a 24-byte header, one byte per value and a terminator, with
// the header copied from the request except that byte 5 becomes 0x01.
void SimParametersTest::modelNameAndIdentifier()
{
    QFETCH(QString, model);
    QFETCH(QString, identifier);
    Harness h(model);
    QList<QByteArray> r = h.send(ipr(0, 3, 0, 0, 0, 16));
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].size(), 24 + 16 + 1);
    QCOMPARE(r[0].left(24), QByteArray(ipr(0, 3, 0, 0, 0, 16).left(24)).replace(5, 1, "\x01"));
    QList<quint32> v = values(r[0], 7);
    QString text;
    for (quint32 c : v)
        text.append(c ? QChar(c) : QChar());
    // The name is padded with NULs to 16, so "Ferro-A1" gains eight QChar() values.
    QCOMPARE(text, model + QString(16 - model.size(), QChar()));

    r = h.send(ipr(0, 3, 0, 2, 0, 8));
    QCOMPARE(r.size(), 1);
    v = values(r[0], 7);
    QCOMPARE(v.size(), 8);
    text.clear();
    for (quint32 c : v)
        if (c)
            text.append(QChar(c));
    QCOMPARE(text, identifier);
    // Identifiers shorter than 8 values end in zeros, so "VK7-2-1" uses 7 values and the eighth is
    // 0.
    QCOMPARE(v.last(), 0u);
    QVERIFY(h.kb().violations().isEmpty());
}

// In short-name mode only the 8-value name read gets an answer, and the 16-value read gets none.
void SimParametersTest::shortNameModelAnswersOnlyEightValues()
{
    Harness h;
    h.kb().setShortModelName(true);
    QVERIFY(h.send(ipr(0, 3, 0, 0, 0, 16)).isEmpty());
    const QList<QByteArray> r = h.send(ipr(0, 3, 0, 0, 0, 8));
    QCOMPARE(r.size(), 1);
    QCOMPARE(values(r[0], 7), (QList<quint32>{'F', 'e', 'r', 'r', 'o', '-', 'A', '1'}));
    // The unanswered 16-value request is the computer's documented fallback, not a fault.
    QVERIFY(h.kb().violations().isEmpty());
}

void SimParametersTest::areaListingAndMemoryFigures()
{
    Harness h;
    h.kb().editMemory([](Memory &m) {
        m.setTotal(30, 10000);
        m.setMaxAreaSize(30, 6000);
        m.store(30, 2, QByteArray(1500, 'x'), QStringLiteral("Bossa Nova 2"));
        m.store(30, 5, QByteArray(500, 'y'), QStringLiteral("Waltz"));
    });
    h.select(30, 2);
    // 174 reports whether the area is occupied, 175 its size, and 178 the category total.
    QCOMPARE(h.read(174), 1);
    QCOMPARE(h.read(175), 1500);
    QCOMPARE(h.readName(), QStringLiteral("Bossa Nova 2    "));
    QCOMPARE(h.read(178), 10000);
    // Free space is 10000 minus the 1500 and 500 stored, which gives 8000.
    QCOMPARE(h.read(180), 8000);
    // Replacing area 2 may use what is free plus what it holds, within the per-area limit.
    QCOMPARE(h.read(179), 6000);
    h.select(30, 3);
    QCOMPARE(h.read(174), 0);
    QCOMPARE(h.read(175), 0);
    h.kb().editMemory([](Memory &m) { m.setMaxAreaSize(30, 100000); });
    // For empty area 3 with the limit raised, the answer is 8000 free plus 0 held.
    QCOMPARE(h.read(179), 8000);

    // The backup areas list their fixed sizes, the way a backup checks the keyboard's layout.
    h.select(31, 0, 3);
    QCOMPARE(h.read(181), 56);
    QCOMPARE(h.read(175), 167932);
    // Writing 55 to parameter 168 points at backup area 55, so 175 then reports that area's size.
    h.send(sys(168, 55, 14));
    QCOMPARE(h.read(175), 8188);
    QVERIFY2(h.kb().violations().isEmpty(), qPrintable(h.kb().violations().join('\n')));
}

// 181, the area count, is answered only when the area is selected in mode 3. In mode 1 it reads as
// -1 and one violation naming the mode is recorded.
void SimParametersTest::areaCountNeedsEnumerationMode()
{
    Harness h("Ferro-B2");
    h.select(30, 0, 3);
    QCOMPARE(h.read(181), 100);
    h.select(30, 0, 1);
    QCOMPARE(h.read(181), -1);
    QCOMPARE(h.kb().violations().size(), 1);
    QVERIFY(h.kb().violations()[0].contains("mode 1"));
}

void SimParametersTest::deleteWithDisplayImageAndSettingWriteBack()
{
    Harness h;
    h.kb().setDeleteMs(600000);  // a delete that cannot have finished while the test runs
    h.kb().editMemory([](Memory &m) { m.store(30, 4, QByteArray(300, 'r'), QStringLiteral("Rock")); });
    const QByteArray image = pattern(270, 3);
    // The 270-byte display image goes over in 30 writes of 9 values, each value encoded with v14.
    for (int offset = 0; offset < 270; offset += 9) {
        QByteArray v;
        for (int i = 0; i < 9; ++i)
            v += v14(quint8(image[offset + i]));
        QVERIFY(h.send(ipsRaw(48, 1, 0, 0, offset, 9, v)).isEmpty());
    }
    QCOMPARE(h.kb().displayWrites(), 30);
    QCOMPARE(h.kb().displayImage().left(270), image);

    h.select(30, 4, 3);
    // Execute: id 0x3FFF on the wire, no value bytes.
    QVERIFY(h.send(ipsRaw(0, 3, 0, 0x3FFF, 0, 1, {})).isEmpty());
    // The delete has not finished, so the occupied flag of 0 comes with a delay on the reply
    // instead of being sent at once.
    QList<QByteArray> r = h.send(ipr(0, 3, 0, 174, 0, 1));
    QCOMPARE(r.size(), 1);
    QCOMPARE(values(r[0], 1), QList<quint32>{0});
    QVERIFY2(h.lastReplies()[0].delayMs > 0, "the reply must wait for the delete to finish");
    QVERIFY(!h.kb().memory().area(30, 4).occupied);

    h.kb().setDeleteMs(0);
    // The reply gives the current value of setting 2/4, and writing back that value plus one must
    // change the stored setting.
    r = h.send(ipr(2, 1, 0, 4, 0, 1));
    QCOMPARE(r.size(), 1);
    const QList<quint32> v = values(r[0], 7);
    QCOMPARE(v.size(), 1);
    QVERIFY(h.send(ipsRaw(2, 1, 0, 4, 0, 1, QByteArray(1, char(v[0] + 1)))).isEmpty());
    QCOMPARE(h.kb().memory().setting(2, 4), int(v[0] + 1));
    QVERIFY2(h.kb().violations().isEmpty(), qPrintable(h.kb().violations().join('\n')));
}

void SimParametersTest::directoryParameterPointsAtArea()
{
    Harness h;
    // Writing parameter 2 while addressing area 7 of category 36 is what points the directory at
    // area 7.
    QVERIFY(h.send(ipsRaw(36, 1, 7, 2, 0, 1, v32(0))).isEmpty());
    QCOMPARE(h.kb().directoryArea(36), 7);
    // Other categories are pointed at through 167, 166 and 168, and 209 is written as 0.
    h.select(45, 3);
    h.send(sys(209, 0, 32));
    QCOMPARE(h.kb().setting209(), 0);
    QVERIFY2(h.kb().violations().isEmpty(), qPrintable(h.kb().violations().join('\n')));
}

// Each row is a message the keyboard must leave unanswered, and the expected text of the one
// violation it must record.
void SimParametersTest::unexpectedRequests_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown id") << ipr(0, 3, 0, 150, 0, 1) << "unknown parameter 150";
    QTest::newRow("write-only") << ipr(0, 3, 0, 166, 0, 1) << "not readable";
    QTest::newRow("read-only written") << sys(174, 1, 1) << "not writable";
    // Parameter 2 has 8 elements, so asking for 9 is an error.
    QTest::newRow("too many elements") << ipr(0, 3, 0, 2, 0, 9) << "has 8 elements";
    QTest::newRow("reply too long") << ipr(0, 3, 0, 176, 0, 16) << "would not fit";
    QTest::newRow("no such directory area") << ipr(30, 1, 50, 1, 0, 1) << "no area 50";
    // Ferro-B1 has no category 36, so even its area 0 is reported missing.
    QTest::newRow("category not on model") << ipr(36, 1, 0, 1, 0, 1) << "no area 0";
    QTest::newRow("value bytes wrong") << ipsRaw(0, 3, 0, 168, 0, 1, QByteArray(1, 0)) << "value bytes";
    QTest::newRow("ACK when idle") << scm(ACK, 30, 1, 0) << "ACK outside an exchange";
    QTest::newRow("stray SysEx") << QByteArray::fromHex("F07E7F0601F7") << "not a message";
}

// Every violation must quote the message as uppercase hex with spaces between bytes and name the
// state, which is idle here because no exchange was opened.
void SimParametersTest::unexpectedRequests()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, reason);
    Harness h("Ferro-B1");
    QVERIFY(h.send(message).isEmpty());
    const QStringList v = h.kb().violations();
    QCOMPARE(v.size(), 1);
    QVERIFY2(v[0].contains(reason), qPrintable(v[0]));
    QVERIFY2(v[0].contains(QString::fromLatin1(message.toHex(' ').toUpper())), "the violation carries a hex dump");
    QVERIFY(v[0].contains("state: idle"));
}

QTEST_GUILESS_MAIN(SimParametersTest)
#include "tst_simparameters.moc"
