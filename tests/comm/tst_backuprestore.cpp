// Backup and restore of the whole memory against the simulated keyboard: the order of images and
// areas on the wire, the one pause, the layout check, and faults at every kind of step.
#include "bulk_helper.h"

#include "Keyboard.h"
#include "Memory.h"
#include "Model.h"
#include "TranscriptEntry.h"
#include "Wire.h"

#include "app/Timing.h"
#include "comm/AllDataBulkReceiveCommand.h"
#include "comm/AllDataBulkSendCommand.h"
#include "comm/CommandErrorCode.h"

#include <QBuffer>
#include <QtTest>

using namespace qel::vkpr;
using namespace qel::vkpr::comm;
using namespace qel::vkpr::comm::bulktest;

namespace {

// Factor handed to every SimSetup here and also applied to replyMs when faults_data picks its late
// delay, so that delay stays in step with the limits the runs use.
constexpr double Scale = 0.05;
// A small layout keeps the block lists readable: three pieces, one exact piece, a short one.
const QList<unsigned> Layout{450, 203, 10};

// Images told apart on the wire by their length.
QList<QByteArray> images(int count)
{
    // Image i is 10 + i bytes of the letter 'A' + i, so images(4) gives lengths 10, 11, 12 and 13;
    // trail shows each as "S48:<length>", which is how the rows tell which image went where.
    QList<QByteArray> list;
    for (int i = 0; i < count; ++i)
        list << QByteArray(10 + i, char('A' + i));
    return list;
}

// One pattern per area of Layout, each seeded one higher than the last so no two areas match:
// payload(7) is pattern(450, 7) + pattern(203, 8) + pattern(10, 9), 663 bytes in all.
QByteArray payload(int seed)
{
    QByteArray bytes;
    for (unsigned size : Layout)
        bytes += pattern(int(size), seed++);
    return bytes;
}

// Joins the keyboard's backup areas in index order, the same shape payload builds, so the two can
// be compared as whole byte arrays.
QByteArray keyboardPayload(sim::Keyboard &kb)
{
    const sim::Memory m = kb.memory();
    QByteArray bytes;
    for (int i = 0; i < m.backupAreaCount(); ++i)
        bytes += m.backupArea(i);
    return bytes;
}

// What the computer sent, block by block: "SBS3", "S48:11" (an image of 11 bytes), "S31/0",
// "R31/1" (a request for area 1), "EXI", "EBS".
QStringList trail(const sim::Keyboard &kb)
{
    // Only messages the computer sent that actually reached the keyboard are listed; the
    // keyboard's own replies and lost messages are skipped.
    QStringList out;
    QString lastBlock;
    for (const sim::TranscriptEntry &e : kb.transcript()) {
        if (e.direction != sim::Direction::In || !e.delivered())
            continue;
        const QByteArray &m = e.bytes;
        QString item;
        switch (e.type) {
        case sim::Wire::SBS: item = QStringLiteral("SBS%1").arg(quint8(m[6])); break;
        case sim::Wire::HBR: item = QStringLiteral("R%1/%2").arg(quint8(m[6])).arg(sim::Wire::readBits(m, 8, 14)); break;
        case sim::Wire::EXI: item = QStringLiteral("EXI"); break;
        case sim::Wire::EBS: item = QStringLiteral("EBS"); break;
        // Consecutive HBS pieces of one block collapse into one entry, so a 450-byte area sent in
        // three pieces shows once as "S31/0". Types that reach the default branch, ESS and ACK
        // among them, skip without clearing lastBlock, so they never split a block.
        case sim::Wire::HBS: {
            const QString block = quint8(m[6]) == 48 ? QStringLiteral("S48:%1").arg(sim::Wire::readBits(m, 10, 14))
                                                     : QStringLiteral("S%1/%2").arg(quint8(m[6])).arg(sim::Wire::readBits(m, 8, 14));
            if (block != lastBlock)
                out << block;
            lastBlock = block;
            continue;
        }
        default: continue;
        }
        // Clearing lastBlock lets a block that follows a listed message appear again even if it
        // equals the block before it, as "S48:10" does when two images repeat.
        lastBlock.clear();
        out << item;
    }
    return out;
}

}

class BackupRestoreTest : public QObject
{
    Q_OBJECT

private slots:
    // Tests change shared timing such as restorePauseMs; resetting after each one keeps that
    // change from reaching later tests.
    void cleanup() { etc::Timing::current().reset(); }
    void blockOrder_data();
    void blockOrder();
    void restorePausesOnceAfterTheFirstImage();
    void layoutDiffersFromTheProfile_data();
    void layoutDiffersFromTheProfile();
    void faults_data();
    void faults();
};

void BackupRestoreTest::blockOrder_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<int>("imageCount");
    QTest::addColumn<bool>("endWithExi");
    QTest::addColumn<QStringList>("expected");

    // Backup sends an image before each area and turns to receiving (SBS2) to request it; with
    // four images and three areas the 13-byte image never goes out.
    QTest::newRow("backup, one image more than areas") << false << 4 << false << QStringList{
        "SBS3", "S48:10", "SBS2", "R31/0", "SBS3", "S48:11", "SBS2", "R31/1", "SBS3", "S48:12", "SBS2", "R31/2", "EBS"};
    // With only two images the third area reuses the first one (S48:10 again), and endWithExi
    // replaces the closing EBS with EXI.
    QTest::newRow("backup, two images repeat") << false << 2 << true << QStringList{
        "SBS3", "S48:10", "SBS2", "R31/0", "SBS3", "S48:11", "SBS2", "R31/1", "SBS3", "S48:10", "SBS2", "R31/2", "EXI"};
    // Without images there is a single turn to receiving and then the three requests back to back.
    QTest::newRow("backup without images") << false << 0 << false << QStringList{"SBS2", "R31/0", "R31/1", "R31/2", "EBS"};
    // Restore sends the first image, the one EXI pause, then alternates areas and images; the
    // spare fourth image (13 bytes) goes out after the last area.
    QTest::newRow("restore, n + 1 images") << true << 4 << false << QStringList{
        "SBS3", "S48:10", "EXI", "S31/0", "S48:11", "S31/1", "S48:12", "S31/2", "S48:13", "EBS"};
    QTest::newRow("restore, n images") << true << 3 << true << QStringList{
        "SBS3", "S48:10", "EXI", "S31/0", "S48:11", "S31/1", "S48:12", "S31/2", "EXI"};
    // Once the images run out, the remaining areas follow one another with no image between them.
    QTest::newRow("restore, fewer images") << true << 1 << false << QStringList{
        "SBS3", "S48:10", "EXI", "S31/0", "S31/1", "S31/2", "EBS"};
    // No image means no EXI, since the pause only follows the first image.
    QTest::newRow("restore without images") << true << 0 << false << QStringList{"SBS3", "S31/0", "S31/1", "S31/2", "EBS"};
}

void BackupRestoreTest::blockOrder()
{
    QFETCH(bool, restore);
    QFETCH(int, imageCount);
    QFETCH(bool, endWithExi);
    QFETCH(QStringList, expected);
    // The model is built from the same Layout the commands are given below, so the layout check
    // passes here and the exchange proceeds.
    SimSetup s(backupLayoutModel(Layout), Scale);
    QVERIFY(s.connected());
    // Taken before anything is sent: a backup must return exactly these bytes.
    const QByteArray before = keyboardPayload(s.kb());
    const QByteArray fresh = payload(7);
    // Clearing the transcript leaves only this command's messages for trail and the violation
    // check.
    s.kb().clearTranscript();

    Collector collector;
    if (restore) {
        auto *command = new AllDataBulkSendCommand(s.comm().handler(), nullptr);
        // The buffer is a child of the command, so Qt deletes it together with the command.
        auto *buffer = new QBuffer(command);
        buffer->setData(fresh);
        command->setDataDevice(buffer);
        command->setAreaSizes(Layout);
        command->setDisplayImages(images(imageCount));
        command->setEndWithExi(endWithExi);
        const auto r = s.run(command, &collector).value<BulkSendCommandResult>();
        QCOMPARE(r.error, CommandErrorCode::NoError);
        // A restore must leave the keyboard holding exactly the file's bytes, area by area.
        QCOMPARE(keyboardPayload(s.kb()), fresh);
    } else {
        auto *command = new AllDataBulkReceiveCommand(s.comm().handler(), nullptr);
        // The receive buffer starts empty; the result's data field is what gets compared.
        command->setDataDevice(new QBuffer(command));
        command->setAreaSizes(Layout);
        command->setDisplayImages(images(imageCount));
        command->setEndWithExi(endWithExi);
        const auto r = s.run(command, &collector).value<BulkReceiveCommandResult>();
        QVERIFY(r.succeeded);
        QCOMPARE(r.data, before);
    }
    QCOMPARE(trail(s.kb()), expected);
    QVERIFY2(s.kb().violations().isEmpty(), qPrintable(s.kb().violations().join('\n')));

    // Progress counts the pictures on both sides: it rises to its total and never beyond.
    QVERIFY(!collector.progress.isEmpty());
    // Starting at 0 also rejects a negative first count.
    int previous = 0;
    for (const auto &[done, total] : qAsConst(collector.progress)) {
        QVERIFY(done >= previous && done <= total);
        previous = done;
    }
    // The last report must say everything was done.
    QCOMPARE(collector.progress.last().first, collector.progress.last().second);
}

void BackupRestoreTest::restorePausesOnceAfterTheFirstImage()
{
    SimSetup s(backupLayoutModel(Layout), Scale);
    QVERIFY(s.connected());
    // The pause is raised well above the other scaled waits so it stands out in the message times.
    etc::Timing::current().restorePauseMs = 300;
    s.kb().clearTranscript();
    auto *command = new AllDataBulkSendCommand(s.comm().handler(), nullptr);
    auto *buffer = new QBuffer(command);
    buffer->setData(payload(3));
    command->setDataDevice(buffer);
    command->setAreaSizes(Layout);
    command->setDisplayImages(images(4));
    QCOMPARE(s.run(command).value<BulkSendCommandResult>().error, CommandErrorCode::NoError);

    // The one EXI follows the first image's end; the next message waits out the pause.
    const QVector<sim::TranscriptEntry> t = s.kb().transcript();
    // Every EXI the computer sent is collected; more than one would mean a pause after some other
    // image too.
    QList<int> exis;
    for (int i = 0; i < t.size(); ++i)
        if (t[i].direction == sim::Direction::In && t[i].type == sim::Wire::EXI)
            exis << i;
    QCOMPARE(exis.size(), 1);
    const int exi = exis.first();
    // The neighbours are searched outward past the keyboard's own replies, such as ACKs, to the
    // nearest messages the computer sent.
    int previousIn = exi - 1, nextIn = exi + 1;
    while (t[previousIn].direction != sim::Direction::In)
        --previousIn;
    while (t[nextIn].direction != sim::Direction::In)
        ++nextIn;
    // The message before the pause must end a block of type 48, the image block, so the pause sits
    // right after the first image.
    QCOMPARE(t[previousIn].type, int(sim::Wire::ESS));
    QCOMPARE(quint8(t[previousIn].bytes[6]), quint8(48));
    // Ten milliseconds of slack under the 300 ms pause allow for timer rounding.
    QVERIFY2(t[nextIn].ms - t[exi].ms >= 290, qPrintable(QString::number(t[nextIn].ms - t[exi].ms)));
}

void BackupRestoreTest::layoutDiffersFromTheProfile_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QList<unsigned>>("sizes");
    QTest::addColumn<int>("error");

    // A backup that finds another layout reports a communication error; a restore reports a file
    // format error instead, since the file's sizes are what disagree.
    const int communication = CommandErrorCode::CommunicationError, format = CommandErrorCode::FileFormatError;
    // The keyboard's layout is always {450, 203, 10}; each row changes one size or the number of
    // areas.
    QTest::newRow("backup, an area differs") << false << QList<unsigned>{450, 203, 11} << communication;
    QTest::newRow("backup, one area more") << false << QList<unsigned>{450, 203, 10, 10} << communication;
    QTest::newRow("restore, an area differs") << true << QList<unsigned>{450, 204, 10} << format;
    QTest::newRow("restore, one area fewer") << true << QList<unsigned>{450, 203} << format;
}

void BackupRestoreTest::layoutDiffersFromTheProfile()
{
    QFETCH(bool, restore);
    QFETCH(QList<unsigned>, sizes);
    QFETCH(int, error);
    SimSetup s(backupLayoutModel(Layout), Scale);
    QVERIFY(s.connected());
    const QByteArray before = keyboardPayload(s.kb());
    s.kb().clearTranscript();
    if (restore) {
        auto *command = new AllDataBulkSendCommand(s.comm().handler(), nullptr);
        auto *buffer = new QBuffer(command);
        buffer->setData(payload(5));
        command->setDataDevice(buffer);
        command->setAreaSizes(sizes);
        const auto r = s.run(command).value<BulkSendCommandResult>();
        QCOMPARE(int(r.error), error);
        // An area of -1 means the command stopped before its first area.
        QCOMPARE(r.area, -1);  // nothing of the memory was sent
    } else {
        auto *command = new AllDataBulkReceiveCommand(s.comm().handler(), nullptr);
        command->setDataDevice(new QBuffer(command));
        command->setAreaSizes(sizes);
        const auto r = s.run(command).value<BulkReceiveCommandResult>();
        QVERIFY(!r.succeeded);
        QCOMPARE(int(r.error), error);
        QVERIFY(r.data.isEmpty());
    }
    // The layout is read (enumeration mode, 181, then 175 per area) and no exchange begins.
    QVERIFY(s.kb().summary().contains(QStringLiteral("in:IPR")));
    // No bulk message reached the keyboard, and below its memory is still as it was.
    QVERIFY(trail(s.kb()).isEmpty());
    QCOMPARE(keyboardPayload(s.kb()), before);
}

void BackupRestoreTest::faults_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QString>("fault");

    // Counted from the start of the exchange. Backup: in:HBS 1 is the first image, in:SBS 2 the
    // first turn to receiving, out:HBS 1..3 area 0, out:ESS 1 its end, in:ACK 3 the ACK of its
    // second piece. Restore: in:HBS 1 the first image, in:EXI 1 the pause, in:HBS 2..4 area 0,
    // in:HBS 5 the second image, in:ESS 2 the end of area 0, out:ACK 2 the ACK of the first image.
    const QStringList backup{"in:SBS:1", "in:SBS:2", "in:SBS:3", "in:HBS:1", "in:HBS:2", "in:ESS:1", "in:HBR:1",
                             "in:HBR:2", "out:ACK:1", "out:ACK:2", "out:ACK:4", "out:HBS:1", "out:HBS:3",
                             "out:ESS:1", "in:ACK:1", "in:ACK:3", "in:EBS:1"};
    const QStringList restore{"in:SBS:1", "in:HBS:1", "in:ESS:1", "in:EXI:1", "in:HBS:2", "in:HBS:4", "in:HBS:5",
                              "in:ESS:2", "in:ESS:6", "in:EBS:1", "out:ACK:1", "out:ACK:2", "out:ACK:3", "out:ACK:5"};
    // One and a half times replyMs scaled by Scale, plus one: were replyMs 1000, that gives 1000 ×
    // 0.05 × 1.5 + 1 = 76, longer than the scaled wait, so a delayed message arrives late.
    const int late = int(etc::Timing::current().replyMs * Scale * 3 / 2) + 1;
    // Each location gets four rows, one per action: 17 × 4 = 68 backup rows and 14 × 4 = 56
    // restore rows.
    for (bool isRestore : {false, true}) {
        for (const QString &where : isRestore ? restore : backup) {
            const QStringList parts = where.split(QLatin1Char(':'));
            const QString at = parts[0] + QLatin1Char(':') + parts[1];
            for (const QString &action : {QStringLiteral("drop:%1:%2"), QStringLiteral("corrupt:%1:%2"),
                                          QStringLiteral("dup:%1:%2"), QStringLiteral("delay:%1:%2:") + QString::number(late)}) {
                // "in:HBS:2" with the delay action becomes "delay:in:HBS:2:" followed by the late
                // value; the other actions carry no fourth field.
                const QString fault = action.arg(at, parts[2]);
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(isRestore ? "restore" : "backup", fault)))
                    << isRestore << fault;
            }
        }
    }
}

// Every run ends with exactly the keyboard's (or the file's) bytes, or with an error; a failed
// restore names the area it reached.
void BackupRestoreTest::faults()
{
    QFETCH(bool, restore);
    QFETCH(QString, fault);
    SimSetup s(backupLayoutModel(Layout), Scale);
    QVERIFY(s.connected());
    const QByteArray before = keyboardPayload(s.kb());
    const QByteArray fresh = payload(11);
    // The plan counts messages since the keyboard was made: shift the number past what came before.
    const QStringList parts = fault.split(QLatin1Char(':'));
    const QString where = parts[1] + QLatin1Char(':') + parts[2];
    // Summary lines equal to the message, or the message followed by '!' (already faulted), count
    // as sent before; a prefix such as "in:HBS" does not match "in:HBSX".
    const int already = s.kb().summary().filter(QRegularExpression(QStringLiteral("^%1(!|$)").arg(where))).size();
    QStringList shifted = parts;
    // If the connection had already sent one SBS, "drop:in:SBS:2" becomes "drop:in:SBS:3", the
    // second SBS of the exchange itself.
    shifted[3] = QString::number(already + parts[3].toInt());
    QVERIFY(s.kb().addFaults(shifted.join(QLatin1Char(':'))));
    s.kb().clearTranscript();

    if (restore) {
        auto *command = new AllDataBulkSendCommand(s.comm().handler(), nullptr);
        auto *buffer = new QBuffer(command);
        buffer->setData(fresh);
        command->setDataDevice(buffer);
        command->setAreaSizes(Layout);
        command->setDisplayImages(images(4));
        const QVariant value = s.run(command);
        // Checks the run produced a send result at all; otherwise the value's text is printed to
        // show what came back instead.
        QVERIFY2(value.canConvert<BulkSendCommandResult>(), qPrintable(value.toString()));
        const auto r = value.value<BulkSendCommandResult>();
        if (r.error == CommandErrorCode::NoError)
            QCOMPARE(keyboardPayload(s.kb()), fresh);
        else
            QVERIFY(r.area >= -1 && r.area < Layout.size());
    } else {
        auto *command = new AllDataBulkReceiveCommand(s.comm().handler(), nullptr);
        command->setDataDevice(new QBuffer(command));
        command->setAreaSizes(Layout);
        command->setDisplayImages(images(4));
        const QVariant value = s.run(command);
        QVERIFY2(value.canConvert<BulkReceiveCommandResult>(), qPrintable(value.toString()));
        const auto r = value.value<BulkReceiveCommandResult>();
        // A receive either succeeds with exactly the keyboard's bytes or fails with an error and
        // no data, never with partial bytes.
        if (r.succeeded) {
            QCOMPARE(r.error, CommandErrorCode::NoError);
            QCOMPARE(r.data, before);
        } else {
            QVERIFY(r.error != CommandErrorCode::NoError);
            QVERIFY(r.data.isEmpty());
        }
    }
    // The fault was really met (a row that misses its message tests nothing).
    QVERIFY2(s.kb().summary().join(' ').contains(QLatin1Char('!')), qPrintable(s.kb().summary().join(' ')));
}

// Creates a QCoreApplication without a GUI and runs every private slot as a test.
QTEST_GUILESS_MAIN(BackupRestoreTest)
#include "tst_backuprestore.moc"
