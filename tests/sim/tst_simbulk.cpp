// The simulated keyboard's bulk exchanges, byte by byte, with faults at chosen steps.
#include "sim_helper.h"

#include <QtTest>

using namespace simtest;
using qel::vkpr::sim::Memory;

// One step of an exchange: what the computer sends and the exact replies the keyboard must give,
// where an empty list means silence.
struct Step
{
    QByteArray send;
    QList<QByteArray> expect;
};
using Script = QList<Step>;
// Registers Script with Qt's meta-type system so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(Script)

class SimBulkTest : public QObject
{
    Q_OBJECT

private slots:
    void sendToKeyboard_data();
    void sendToKeyboard();
    void songTakesNameFromItsData();
    void receiveFromKeyboard_data();
    void receiveFromKeyboard();
    void backup_data();
    void backup();
    void restore_data();
    void restore();
    void exiEndedSendIsStoredAndSeriesCloses();
    void malformedMessages_data();
    void malformedMessages();

private:
    // Flips the lowest bit of the byte before the closing 0xF7. In an HBS that byte is the last
    // CRC byte, so the piece fails its check.
    static QByteArray flipped(QByteArray msg) { msg[msg.size() - 2] = char(msg[msg.size() - 2] ^ 1); return msg; }
};

namespace {

const QByteArray SendData = pattern(300, 1);     // two pieces: 203 + 97
const QByteArray ReceiveData = pattern(450, 2);  // three pieces: 203 + 203 + 44

void runScript(Harness &h, const Script &script)
{
    for (int i = 0; i < script.size(); ++i) {
        const QList<QByteArray> got = h.send(script[i].send);
        // Stops at the first step whose replies differ, and reports the step index, the first 12
        // bytes sent and every reply in hex.
        if (got != script[i].expect) {
            QStringList text;
            for (const QByteArray &g : got)
                text << QString::fromLatin1(g.toHex(' '));
            QFAIL(qPrintable(QStringLiteral("step %1 (%2): got [%3]").arg(i).arg(QString::fromLatin1(script[i].send.left(12).toHex(' ')), text.join(" | "))));
        }
    }
}

}

void SimBulkTest::sendToKeyboard_data()
{
    // Columns: a fault spec for the keyboard, the total memory set for category 30, the script,
    // whether the area ends up stored, and how many violations the keyboard logs.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<Script>("script");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("violations");

    // All of these name category 30, kind 1, area 2, the area that sendToKeyboard() selects.
    const QByteArray ack = scm(ACK, 30, 1, 2);
    const QByteArray rjc = scm(RJC, 30, 1, 2);
    const QByteArray p1 = hbs(30, 1, 2, SendData.left(203));
    const QByteArray p2 = hbs(30, 1, 2, SendData.mid(203));
    const QByteArray ess = scm(ESS, 30, 1, 2);
    const QByteArray ebs = scm(EBS, 30, 1, 2);

    QTest::newRow("clean") << "" << qint64(131068)
        << Script{{sbs(3), {ack}}, {p1, {ack}}, {p2, {ack}}, {ess, {ack}}, {ebs, {}}} << true << 0;
    // An EXI between pieces draws no reply and does not break the block.
    QTest::newRow("keep-alive inside a block") << "" << qint64(131068)
        << Script{{sbs(3), {ack}}, {p1, {ack}}, {exi(), {}}, {p2, {ack}}, {ess, {ack}}, {ebs, {}}} << true << 0;
    // The keyboard drops its second outgoing ACK, the one for the first piece; ERR 0 makes it send
    // that ACK again, and the block goes on.
    QTest::newRow("lost ACK repeated on ERR") << "drop:out:ACK:2" << qint64(131068)
        << Script{{sbs(3), {ack}}, {p1, {}}, {err(0), {ack}}, {p2, {ack}}, {ess, {ack}}, {ebs, {}}} << true << 0;
    // The second incoming HBS is refused, the script ends there and nothing is stored.
    QTest::newRow("keyboard refuses second piece") << "rjc:HBS:2" << qint64(131068)
        << Script{{sbs(3), {ack}}, {p1, {ack}}, {p2, {rjc}}} << false << 0;
    QTest::newRow("refused SBS") << "rjc:SBS" << qint64(131068)
        << Script{{sbs(3), {rjc}}} << false << 0;
    QTest::newRow("piece fails CRC") << "corrupt:in:HBS:1" << qint64(131068)
        << Script{{sbs(3), {ack}}, {p1, {rjc}}} << false << 0;
    // RJC in place of EBS after a complete block leaves the area empty.
    QTest::newRow("computer cancels before EBS") << "" << qint64(131068)
        << Script{{sbs(3), {ack}}, {p1, {ack}}, {p2, {ack}}, {ess, {ack}}, {rjc, {}}} << false << 0;
    // With a total of 250 bytes, the first 203-byte piece is accepted but the second, which would
    // bring the data to 300 bytes, is refused.
    QTest::newRow("memory full") << "" << qint64(250)
        << Script{{sbs(3), {ack}}, {p1, {ack}}, {p2, {rjc}}} << false << 0;
    // A parameter read inside the exchange is refused, ends the exchange and counts as one
    // violation.
    QTest::newRow("parameter read mid-exchange") << "" << qint64(131068)
        << Script{{sbs(3), {ack}}, {p1, {ack}}, {ipr(0, 3, 0, 174, 0, 1), {rjc}}} << false << 1;
    QTest::newRow("ESS for another block") << "" << qint64(131068)
        << Script{{sbs(3), {ack}}, {p1, {ack}}, {scm(ESS, 30, 1, 3), {rjc}}} << false << 1;
    // Asking for data while the computer is the sender is refused in the same way.
    QTest::newRow("HBR while the computer sends") << "" << qint64(131068)
        << Script{{sbs(3), {ack}}, {scm(HBR, 30, 1, 2), {rjc}}} << false << 1;
}

void SimBulkTest::sendToKeyboard()
{
    QFETCH(QString, fault);
    QFETCH(qint64, total);
    QFETCH(Script, script);
    QFETCH(bool, stored);
    QFETCH(int, violations);

    Harness h;
    // The total for category 30 is set before anything else, so free space (180) starts out equal
    // to total.
    h.kb().editMemory([&](Memory &m) { m.setTotal(30, total); });
    // An empty fault string must be accepted too.
    QVERIFY(h.kb().addFaults(fault));
    // select() uses mode 1 by default, and area 2 must start unoccupied (174 = 0).
    h.select(30, 2);
    QCOMPARE(h.read(174), 0);
    runScript(h, script);
    // QFAIL inside runScript only leaves runScript, so this test has to return by itself.
    if (QTest::currentTestFailed())
        return;

    // Every row, whether it stores or is refused, must leave the keyboard outside an exchange.
    QVERIFY(!h.kb().inExchange());
    const auto area = h.kb().memory().area(30, 2);
    QCOMPARE(area.occupied, stored);
    if (stored) {
        QCOMPARE(area.data, SendData);
        QCOMPARE(h.read(175), 300);
        // The name read back is padded with spaces to the 16 characters that readName() collects.
        QCOMPARE(h.readName(), QStringLiteral("RHYTHM 03       "));
        // Free space shrinks by exactly the 300 bytes stored; when nothing is stored it stays
        // equal to total.
        QCOMPARE(h.read(180), total - 300);
    } else {
        QCOMPARE(h.read(180), total);
    }
    QCOMPARE(h.kb().violations().size(), violations);
}

void SimBulkTest::songTakesNameFromItsData()
{
    Harness h;
    QByteArray song("CMFF");
    // The four-byte tag is followed by fixed header bytes, then the name text, then filler. The
    // area's name is expected to be that text padded to 16 characters.
    song += QByteArray::fromHex("21000000" "03040001" "05") + QByteArray("Moonlight.CM") + QByteArray(100, '\x11');
    h.select(36, 0);
    // The SBS is acknowledged with kind 1 for category 36, area 0.
    QCOMPARE(h.send(sbs(3)), QList<QByteArray>{scm(ACK, 36, 1, 0)});
    QVERIFY(h.sendBlock(36, 1, 0, song));
    QVERIFY(h.send(scm(EBS, 36, 1, 0)).isEmpty());
    QCOMPARE(h.readName(), QStringLiteral("Moonlight.CM    "));
    QVERIFY(h.kb().violations().isEmpty());
}

void SimBulkTest::receiveFromKeyboard_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<Script>("script");
    QTest::addColumn<int>("violations");

    // These name category 37, kind 1, area 1, where receiveFromKeyboard() stores ReceiveData
    // beforehand.
    const QByteArray ack = scm(ACK, 37, 1, 1);
    const QByteArray rjc = scm(RJC, 37, 1, 1);
    const QByteArray hbr = scm(HBR, 37, 1, 1);
    const QByteArray p1 = hbs(37, 1, 1, ReceiveData.left(203));
    const QByteArray p2 = hbs(37, 1, 1, ReceiveData.mid(203, 203));
    const QByteArray p3 = hbs(37, 1, 1, ReceiveData.mid(406));
    const QByteArray ess = scm(ESS, 37, 1, 1);
    const QByteArray ebs = scm(EBS, 37, 1, 1);

    // After SBS 2, the computer sends HBR and acknowledges each piece. The keyboard ends with ESS,
    // the computer's ACK closes the block, and EBS draws no reply.
    QTest::newRow("clean") << ""
        << Script{{sbs(2), {ack}}, {hbr, {p1}}, {ack, {p2}}, {ack, {p3}}, {ack, {ess}}, {ack, {}}, {ebs, {}}} << 0;
    // The keyboard corrupts its second outgoing piece; ERR 2 makes it send that piece again
    // intact.
    QTest::newRow("corrupt piece repeated on ERR") << "corrupt:out:HBS:2"
        << Script{{sbs(2), {ack}}, {hbr, {p1}}, {ack, {flipped(p2)}}, {err(2), {p2}}, {ack, {p3}}, {ack, {ess}},
                  {ack, {}}, {ebs, {}}} << 0;
    // The first piece is lost and HBR seems to go unanswered; ERR 0 brings the piece back.
    QTest::newRow("lost piece repeated on ERR") << "drop:out:HBS:1"
        << Script{{sbs(2), {ack}}, {hbr, {}}, {err(0), {p1}}, {ack, {p2}}, {ack, {p3}}, {ack, {ess}}, {ack, {}},
                  {ebs, {}}} << 0;
    // HBR is refused, and ERR 0 afterwards draws the same refusal again.
    QTest::newRow("keyboard refuses HBR") << "rjc:HBR"
        << Script{{sbs(2), {ack}}, {hbr, {rjc}}, {err(0), {rjc}}} << 0;
    // The computer cancels with RJC in the middle of the block. The keyboard then answers probe
    // 182 with an IPS that carries the request's 18-byte header and one zero value.
    QTest::newRow("computer cancels") << ""
        << Script{{sbs(2), {ack}}, {hbr, {p1}}, {ack, {p2}}, {rjc, {}}, {ipr(0, 3, 0, 182, 0, 1), {frame(IPS, ipr(0, 3, 0, 182, 0, 1).mid(6, 18) + QByteArray(1, 0))}}} << 0;
    // The keyboard stops answering from the second ACK it receives, and ERR 0 gets no answer
    // either.
    QTest::newRow("unplugged mid-block") << "silent:ACK:2"
        << Script{{sbs(2), {ack}}, {hbr, {p1}}, {ack, {p2}}, {ack, {}}, {err(0), {}}} << 0;
    // Area 2 holds nothing, so its HBR is refused; the refusal still names the selected area 1.
    QTest::newRow("HBR for an empty area") << ""
        << Script{{sbs(2), {ack}}, {scm(HBR, 37, 1, 2), {scm(RJC, 37, 1, 1)}}} << 1;
    QTest::newRow("ACK naming another block") << ""
        << Script{{sbs(2), {ack}}, {hbr, {p1}}, {scm(ACK, 37, 1, 0), {rjc}}} << 1;
    // An HBS sent while the keyboard is the sender is refused with a refusal naming the selected
    // area.
    QTest::newRow("HBS while the keyboard sends") << ""
        << Script{{sbs(2), {ack}}, {hbs(37, 1, 1, "x"), {scm(RJC, 37, 1, 1)}}} << 1;
}

void SimBulkTest::receiveFromKeyboard()
{
    QFETCH(QString, fault);
    QFETCH(Script, script);
    QFETCH(int, violations);

    Harness h;
    // Area 1 of category 37 holds ReceiveData before any message, so the exchange has something to
    // send.
    h.kb().editMemory([](Memory &m) { m.store(37, 1, ReceiveData, QStringLiteral("Take 2")); });
    QVERIFY(h.kb().addFaults(fault));
    h.select(37, 1);
    // Once selected, the area reads as occupied and 450 bytes long.
    QCOMPARE(h.read(174), 1);
    QCOMPARE(h.read(175), 450);
    runScript(h, script);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(h.kb().violations().size(), violations);
    // A receive, whether clean, cancelled or failed, must leave the stored data unchanged.
    QCOMPARE(h.kb().memory().area(37, 1).data, ReceiveData);
}

void SimBulkTest::backup_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("completes");
    QTest::newRow("clean") << "" << true;
    // The 700th outgoing HBS is corrupted; the receive loop answers with ERR 2 and gets the piece
    // again.
    QTest::newRow("corrupt piece, repeated") << "corrupt:out:HBS:700" << true;
    // The third ESS the keyboard sends is lost; step or the receive loop answers the silence with
    // ERR 0 and gets it back.
    QTest::newRow("lost ESS, repeated") << "drop:out:ESS:3" << true;
    // The third HBR is refused, which ends the backup.
    QTest::newRow("refused at area 3") << "rjc:HBR:3" << false;
}

void SimBulkTest::backup()
{
    QFETCH(QString, fault);
    QFETCH(bool, completes);

    Harness h("Ferro-B1");
    QVERIFY(h.kb().addFaults(fault));
    // The layout check of a backup: 167 = 3, 166 = 31, 181, then 175 of every area.
    h.select(31, 0, 3);
    // Parameter 181 gives the number of backup areas, which is 56 for this model.
    const qint64 n = h.read(181);
    QCOMPARE(n, 56);
    QList<qint64> sizes;
    for (int i = 0; i < n; ++i) {
        // Selects area i by writing 168 alone, keeping 167 and 166 as they are, then reads its
        // size.
        h.send(sys(168, i, 14));
        sizes << h.read(175);
    }
    // The sizes read must equal the model's own table of backup area sizes.
    QCOMPARE(sizes, h.kb().model().backupAreaSizes);

    // Image j, then area j; the direction changes with a new SBS each time.
    auto step = [&](const QByteArray &msg, const QByteArray &expected) {
        // Retries up to three times with ERR until the only reply is the expected one. An RJC
        // reply ends the step at once with false and no ERR.
        QList<QByteArray> r = h.send(msg);
        for (int retry = 0; retry < 3 && r != QList<QByteArray>{expected}; ++retry) {
            QByteArray piece;
            // Silence gives code 0, an HBS that fails readHbs gives 2, and any other wrong reply
            // gives 1.
            const int code = r.isEmpty() ? 0 : (r[0].at(5) == char(HBS) && !readHbs(r[0], piece)) ? 2 : 1;
            if (r.size() == 1 && r[0].at(5) == char(RJC))
                return false;
            r = h.send(err(code));
        }
        return r == QList<QByteArray>{expected};
    };
    QByteArray received;
    bool ok = true;
    for (int j = 0; j < n && ok; ++j) {
        // Each image is 280 bytes, sent as 203 + 77 to category 48, kind 1, area 0, with a seed
        // that differs for each j.
        const QByteArray image = pattern(280, 100 + j);
        // The ACKs name area 55 because the size loop left 168 set to the last area, n - 1.
        ok = step(sbs(3), scm(ACK, 31, 1, 55));
        for (int at = 0; ok && at < 280; at += 203)
            ok = step(hbs(48, 1, 0, image.mid(at, 203)), scm(ACK, 48, 1, 0));
        ok = ok && step(scm(ESS, 48, 1, 0), scm(ACK, 48, 1, 0));
        ok = ok && step(sbs(2), scm(ACK, 31, 1, 55));
        if (!ok)
            break;
        // Area j is requested with kind 3.
        QList<QByteArray> r = h.send(scm(HBR, 31, 3, j));
        QByteArray area;
        // Collects pieces until ESS. Silence gets ERR 0 and any other unexpected reply gets ERR 2,
        // with no limit on retries; an RJC stops the backup.
        while (ok) {
            QByteArray piece;
            if (r.size() == 1 && r[0].at(5) == char(HBS) && readHbs(r[0], piece)) {
                area += piece;
                r = h.send(scm(ACK, 31, 3, j));
            } else if (r == QList<QByteArray>{scm(ESS, 31, 3, j)}) {
                // The final ACK must draw no reply.
                ok = h.send(scm(ACK, 31, 3, j)).isEmpty();
                break;
            } else if (r.size() == 1 && r[0].at(5) == char(RJC)) {
                ok = false;
            } else {
                r = h.send(err(r.isEmpty() ? 0 : 2));
            }
        }
        if (ok) {
            // Each area received must match the keyboard's stored backup area.
            QCOMPARE(area, h.kb().memory().backupArea(j));
            received += area;
        }
    }
    QCOMPARE(ok, completes);
    if (completes) {
        // EBS after the last area names category 31, kind 3, area 55.
        QVERIFY(h.send(scm(EBS, 31, 3, 55)).isEmpty());
        // The 56 areas received together must come to 3723040 bytes.
        QCOMPARE(received.size(), 3723040);
        // All 56 images were kept, and the one shown is the last, with seed 100 + 55.
        QCOMPARE(h.kb().displayBlocks(), 56);
        QCOMPARE(h.kb().displayImage(), pattern(280, 100 + 55));
    } else {
        // The refusal ended the exchange: the images sent in it were not kept.
        QCOMPARE(h.kb().displayBlocks(), 0);
    }
    QVERIFY(!h.kb().inExchange());
    QVERIFY2(h.kb().violations().isEmpty(), qPrintable(h.kb().violations().join('\n')));
}

void SimBulkTest::restore_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("stored");
    QTest::newRow("clean") << "" << false << true;
    QTest::newRow("computer cancels before EBS") << "" << true << false;
    QTest::newRow("piece fails CRC") << "corrupt:in:HBS:5" << false << false;
}

void SimBulkTest::restore()
{
    QFETCH(QString, fault);
    QFETCH(bool, cancel);
    QFETCH(bool, stored);

    Harness h("Ferro-A1");
    QVERIFY(h.kb().addFaults(fault));
    // A copy of memory before the restore, so areas can be compared afterwards.
    const Memory before = h.kb().memory();
    const QByteArray area0 = pattern(1000, 7);       // a file that ends early: area 0 is short
    const QByteArray area1 = pattern(65532, 8);
    // Writes 167 = 3, then category 31 and area 55.
    h.select(31, 55, 3);
    // Each sendBlock stops at its first refusal, and the && chain skips every later block.
    bool ok = h.send(sbs(3)) == QList<QByteArray>{scm(ACK, 31, 1, 55)};
    ok = ok && h.sendBlock(48, 1, 0, pattern(280, 1));
    // The restore pauses once after the first image and keeps the exchange alive with EXI.
    ok = ok && h.send(exi()).isEmpty();
    // Images and areas alternate: image, area 0, image, area 1, image.
    ok = ok && h.sendBlock(31, 3, 0, area0);
    ok = ok && h.sendBlock(48, 1, 0, pattern(280, 2));
    ok = ok && h.sendBlock(31, 3, 1, area1);
    ok = ok && h.sendBlock(48, 1, 0, pattern(280, 3));
    // corrupt:in:HBS:5 hits the third piece of area 0, because the first image used pieces 1 and
    // 2. Only the clean and cancel rows get through every block.
    QCOMPARE(ok, fault.isEmpty());
    // The last message is EBS or, for the cancel row, RJC; neither draws a reply.
    if (ok)
        QVERIFY(h.send(cancel ? scm(RJC, 48, 1, 0) : scm(EBS, 48, 1, 0)).isEmpty());
    QVERIFY(!h.kb().inExchange());

    const Memory after = h.kb().memory();
    if (stored) {
        // Area 0 is filled out with zeros to its full 167932 bytes, since the data ended after
        // 1000.
        QCOMPARE(after.backupArea(0), area0 + QByteArray(167932 - 1000, '\0'));
        QCOMPARE(after.backupArea(1), area1);
        QCOMPARE(h.kb().displayImage(), pattern(280, 3));
    } else {
        // Cancelled or failed, the restore keeps nothing: areas 0 and 1 and the shown images are
        // as they were before.
        QCOMPARE(after.backupArea(0), before.backupArea(0));
        QCOMPARE(after.backupArea(1), before.backupArea(1));
        QCOMPARE(h.kb().displayBlocks(), 0);
    }
    // Area 2 is never sent and stays untouched in every row.
    QCOMPARE(after.backupArea(2), before.backupArea(2));
    QVERIFY2(h.kb().violations().isEmpty(), qPrintable(h.kb().violations().join('\n')));
}

void SimBulkTest::exiEndedSendIsStoredAndSeriesCloses()
{
    Harness h("Ferro-B2");
    for (int area : {0, 1}) {
        h.select(30, area);
        QCOMPARE(h.read(174), 0);
        // Each area gets its own SBS, and its ACK names that area.
        QCOMPARE(h.send(sbs(3)), QList<QByteArray>{scm(ACK, 30, 1, area)});
        QVERIFY(h.sendBlock(30, 1, area, pattern(50, area)));
        // EXI after the block's ESS, in place of EBS, keeps the series open, and the area is still
        // stored.
        QVERIFY(h.send(exi()).isEmpty());
    }
    // The closing command: EXI, then EBS naming the last area with kind 3.
    QVERIFY(h.send(exi()).isEmpty());
    // EBS with kind 3 closes the series and names area 1, the last area sent.
    QVERIFY(h.send(scm(EBS, 30, 3, 1)).isEmpty());
    QCOMPARE(h.kb().memory().area(30, 0).data, pattern(50, 0));
    QCOMPARE(h.kb().memory().area(30, 1).data, pattern(50, 1));
    QVERIFY2(h.kb().violations().isEmpty(), qPrintable(h.kb().violations().join('\n')));
    // A second EBS has no series to close.
    h.send(scm(EBS, 30, 3, 1));
    // That extra EBS counts as exactly one violation.
    QCOMPARE(h.kb().violations().size(), 1);
}

void SimBulkTest::malformedMessages_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("endsExchange");  // parameter writes may come during a transfer; a bad one is ignored
    const QByteArray head = QByteArray::fromHex("F07D19017F");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("lone F0") << QByteArray("\xF0", 1) << true;
    QTest::newRow("frame head only") << head << true;
    QTest::newRow("no F7") << head + QByteArray::fromHex("051E0100") << true;
    QTest::newRow("HBS claiming 16383 bytes") << head + QByteArray::fromHex("051E0100007F7F010203F7") << true;
    QTest::newRow("HBS shorter than its fixed parts") << head + QByteArray::fromHex("051E01000000F7") << true;
    // Only this row leaves an exchange running, because a broken parameter write during a transfer
    // is ignored.
    QTest::newRow("IPS shorter than its header") << head + QByteArray::fromHex("010003F7") << false;
    // One extra byte is inserted at offset 24, where values would start after the 18-byte header.
    QTest::newRow("IPR one byte long") << ipr(0, 3, 0, 182, 0, 1).insert(24, char(0)) << true;
    QTest::newRow("SBS without mode") << frame(SBS) << true;
}

void SimBulkTest::malformedMessages()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, endsExchange);
    const QByteArray refusal = scm(RJC, 30, 1, 2);
    // Each message is tried twice: once idle, and once during a send to the keyboard started with
    // SBS 3.
    for (bool inExchange : {false, true}) {
        Harness h;
        h.select(30, 2);
        if (inExchange)
            QCOMPARE(h.send(sbs(3)), QList<QByteArray>{scm(ACK, 30, 1, 2)});
        const QList<QByteArray> r = h.send(message);
        // Messages whose type byte is HBS or SBS are refused even outside an exchange; other
        // messages are refused only when they end one.
        const bool bulkType = message.size() > 5 && (message.at(5) == char(HBS) || message.at(5) == char(SBS));
        const bool refused = (inExchange && endsExchange) || bulkType;
        QCOMPARE(r, refused ? QList<QByteArray>{refusal} : QList<QByteArray>{});
        // The exchange survives only in the row marked endsExchange false.
        QCOMPARE(h.kb().inExchange(), inExchange && !endsExchange);
        // Every malformed message counts as exactly one violation, whether or not an exchange is
        // running.
        QCOMPARE(h.kb().violations().size(), 1);
        // Still answering afterwards.
        if (!h.kb().inExchange())
            QCOMPARE(h.send(ipr(0, 3, 0, 182, 0, 1)).size(), 1);
    }
}

QTEST_GUILESS_MAIN(SimBulkTest)
#include "tst_simbulk.moc"
