// The simulated keyboard's fault switches: their text form and their effect on the wire and transcript.
#include "sim_helper.h"

#include "FaultPlan.h"

#include <QtTest>

using namespace simtest;
using qel::vkpr::sim::Direction;
using qel::vkpr::sim::Fault;
using qel::vkpr::sim::FaultPlan;

// Qt Test runs these slots in the order they are declared, each on a fresh harness or plan, so no
// fault carries over from one test to the next.
class SimFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void transcriptRecordsBothWaysWithFaults();
    void duplicateAndDelay();
    void silenceAndReplug();
};

// Each row pairs an input list with the text its parsed faults print back, joined by spaces, and
// an empty second column means parse must fail. Omitted fields are filled in: "corrupt:out:ACK"
// gains ":1", and "silent" becomes "silent:*:1". A numeric type prints by its name, so 10 comes
// back as ACK.
void SimFaultsTest::parse_data()
{
    QTest::addColumn<QString>("faults");
    QTest::addColumn<QString>("normalised");  // empty: refused
    QTest::newRow("drop") << "drop:in:HBS:3" << "drop:in:HBS:3";
    QTest::newRow("count defaults to 1") << "corrupt:out:ACK" << "corrupt:out:ACK:1";
    QTest::newRow("offset") << "corrupt:out:IPS:2@24" << "corrupt:out:IPS:2@24";
    QTest::newRow("every, any type") << "dup:in:*:*" << "dup:in:*:*";
    QTest::newRow("numeric type") << "drop:out:10:2" << "drop:out:ACK:2";
    QTest::newRow("delay") << "delay:out:IPS:1:250" << "delay:out:IPS:1:250";
    QTest::newRow("rjc") << "rjc:SBS" << "rjc:SBS:1";
    QTest::newRow("silent") << "silent" << "silent:*:1";
    QTest::newRow("silent from a message") << "silent:HBS:4" << "silent:HBS:4";
    // Items may be split by a comma, a comma and a space, or a semicolon, and are printed back in
    // the order given.
    QTest::newRow("list") << "drop:in:HBS:3, rjc:ESS;silent:IPR:9" << "drop:in:HBS:3 rjc:ESS:1 silent:IPR:9";
    QTest::newRow("unknown verb") << "explode:in:HBS" << "";
    QTest::newRow("bad direction") << "drop:up:HBS" << "";
    QTest::newRow("unknown type") << "drop:in:XYZ" << "";
    QTest::newRow("count 0") << "drop:in:HBS:0" << "";
    QTest::newRow("delay without ms") << "delay:out:IPS:1" << "";
    QTest::newRow("alter a stored area") << "alter:31:5@7" << "alter:31:5@7";
    QTest::newRow("alter defaults to byte 0") << "alter:30:2" << "alter:30:2@0";
    QTest::newRow("alter without area") << "alter:31" << "";
    // The "@offset" suffix is taken by corrupt and alter but refused on drop.
    QTest::newRow("offset on drop") << "drop:in:HBS:1@3" << "";
    // Parsing is all or nothing: a single bad item rejects the whole list, including the good
    // items before it.
    QTest::newRow("one bad item refuses all") << "drop:in:HBS:1,bogus" << "";
}

void SimFaultsTest::parse()
{
    QFETCH(QString, faults);
    QFETCH(QString, normalised);
    FaultPlan plan;
    QString error;
    const bool ok = plan.parse(faults, &error);
    QCOMPARE(ok, !normalised.isEmpty());
    if (!ok) {
        // A refused list must leave the plan empty, so no part of a bad list is applied, and the
        // message starts by quoting the failing item.
        QVERIFY(plan.isEmpty());
        QVERIFY2(error.startsWith("fault \""), qPrintable(error));
        return;
    }
    QStringList text;
    for (const Fault &f : plan.all())
        text << f.toString();
    QCOMPARE(text.join(' '), normalised);
}

// In these traces the number after the type selects which matching message is hit. The first IPS
// reply is dropped, the second is corrupted, and the third IPR request is dropped on the way in.
// That makes five transcript entries, because the dropped request never produces a reply.
void SimFaultsTest::transcriptRecordsBothWaysWithFaults()
{
    Harness h;
    QVERIFY(h.kb().addFaults("drop:out:IPS:1,corrupt:out:IPS:2,drop:in:IPR:3"));
    const QByteArray probe = ipr(0, 3, 0, 182, 0, 1);
    QVERIFY(h.send(probe).isEmpty());
    const QList<QByteArray> r = h.send(probe);
    QCOMPARE(r.size(), 1);
    QCOMPARE(quint8(r[0][24]), quint8(0x01));  // the value byte, flipped
    QVERIFY(h.send(probe).isEmpty());
    // The summary gives each transcript entry as direction:type, with a "!" suffix naming the
    // fault applied to it.
    QCOMPARE(h.kb().summary(), (QStringList{"in:IPR", "out:IPS!dropped", "in:IPR", "out:IPS!corrupted", "in:IPR!dropped"}));
    const auto t = h.kb().transcript();
    QCOMPARE(t[0].bytes, probe);
    QCOMPARE(t[0].direction, Direction::In);
    QCOMPARE(t[3].bytes, r[0]);
    // A dropped reply stays in the transcript with its bytes, but it is marked as not delivered.
    QVERIFY(!t[1].delivered());
    QVERIFY(t[0].ms <= t[4].ms);
    h.kb().clearTranscript();
    QVERIFY(h.kb().transcript().isEmpty());
}

// Replies follow the same nth-message rule. The first reply is sent twice and the second waits 250
// ms. The third request is delayed inbound, and that delay shows up as the 40 ms delayMs of its
// reply, while the reply itself is not marked in the summary.
void SimFaultsTest::duplicateAndDelay()
{
    Harness h;
    QVERIFY(h.kb().addFaults("dup:out:IPS:1,delay:out:IPS:2:250,delay:in:IPR:3:40"));
    const QByteArray probe = ipr(0, 3, 0, 182, 0, 1);
    QCOMPARE(h.send(probe).size(), 2);
    h.send(probe);
    QCOMPARE(h.lastReplies().size(), 1);
    QCOMPARE(h.lastReplies()[0].delayMs, 250);
    h.send(probe);
    QCOMPARE(h.lastReplies()[0].delayMs, 40);
    QCOMPARE(h.kb().summary(), (QStringList{"in:IPR", "out:IPS", "out:IPS!duplicate", "in:IPR", "out:IPS!delayed",
                                            "in:IPR!delayed", "out:IPS"}));
}

// sbs(3) opens an exchange on the selected area. Silence then drops input without a reply and
// records it as ignored. Ending the silence must leave no open exchange, so a fresh request is
// answered and the abandoned exchange is not counted as a violation.
void SimFaultsTest::silenceAndReplug()
{
    Harness h;
    h.select(30, 0);
    QCOMPARE(h.send(sbs(3)).size(), 1);
    h.kb().setSilent(true);
    QVERIFY(h.send(ipr(0, 3, 0, 182, 0, 1)).isEmpty());
    QVERIFY(h.kb().summary().endsWith("in:IPR!ignored"));
    // Plugged in again: the exchange that was cut off is gone, the keyboard answers from idle.
    h.kb().setSilent(false);
    QVERIFY(!h.kb().inExchange());
    QCOMPARE(h.send(ipr(0, 3, 0, 182, 0, 1)).size(), 1);
    QVERIFY(h.kb().violations().isEmpty());
}

QTEST_GUILESS_MAIN(SimFaultsTest)
#include "tst_simfaults.moc"
