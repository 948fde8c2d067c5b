// Bulk send and receive against the simulated keyboard: every category round trip, piece edges,
// replace question, capacity, verification, cancel, retries, refusals and the music preset path.
#include "bulk_helper.h"

#include "Keyboard.h"
#include "Model.h"

#include "app/AlwaysYesChecker.h"
#include "app/Timing.h"
#include "comm/BulkReceiveCommand.h"
#include "comm/MusicPresetBulkSendCommand.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/Profile01Info.h"
#include "file/AbstractFile.h"
#include "file/SampleDataFiles.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;
using namespace qel::vkpr::comm;
using namespace qel::vkpr::comm::bulktest;

namespace {

// Generous limits for the paths that must succeed on a busy machine.
constexpr double CleanScale = 0.25;
// Short limits for the paths that wait for a reply that never comes.
constexpr double FailureScale = 0.03;

// QStringList::count compares whole entries, so a faulted entry such as "in:HBS!dropped" is not
// counted under "in:HBS".
int countIn(const sim::Keyboard &kb, const QString &summary)
{
    return kb.summary().count(summary);
}

}

class BulkTest : public QObject
{
    Q_OBJECT

private slots:
    // Restores the shared timing values after each test so one test's changes don't reach the
    // next.
    void cleanup() { etc::Timing::current().reset(); }

    void roundTripEveryCategory_data();
    void roundTripEveryCategory();
    void pieceEdges_data();
    void pieceEdges();
    void occupiedArea_data();
    void occupiedArea();
    void memoryFull();
    void songCapacityRule();
    void keyboardDataDifferent_data();
    void keyboardDataDifferent();
    void cancelTurnsNextMessageIntoRjc_data();
    void cancelTurnsNextMessageIntoRjc();
    void suspendKeepsExchangeAlive_data();
    void suspendKeepsExchangeAlive();
    void retryOver_data();
    void retryOver();
    void keyboardRefuses();
    void sequencerCancelLock();
    void musicPresetDeletesFirst();
    void musicPresetStillOccupied();
    void exiEndedSend();
    void receiveOfEmptyArea_data();
    void receiveOfEmptyArea();
};

void BulkTest::roundTripEveryCategory_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("category");
    // One row for each category of each simulated model, so every model is covered in every
    // category it has.
    for (const QString &model : sim::Model::names()) {
        const sim::Model m = *sim::Model::byName(model);
        for (int number : m.categories.keys())
            QTest::newRow(qPrintable(QStringLiteral("%1 category %2").arg(model).arg(number))) << model << number;
    }
}

void BulkTest::roundTripEveryCategory()
{
    QFETCH(QString, model);
    QFETCH(int, category);
    SimSetup s(model, CleanScale);
    QVERIFY(s.connected());
    const data::DataCategory *cat = data::DataCategory::categoryForNumber(category);
    QVERIFY(cat);
    // A real file as the file layer writes it, read back the way a drop or the CLI reads it.
    QTemporaryDir dir;
    // The sample is written as a real file and then read back through prepareForSending, so the
    // payload is what a user's file would produce, not raw test bytes.
    const QString path = file::SampleDataFiles::write(cat, 1, QDir(dir.path()));
    QVERIFY2(!path.isEmpty(), "the sample generator wrote no file");
    const file::AbstractFile::Prepared prepared =
        file::AbstractFile::prepareForSending(cat, data::KeyboardInfo::currentModelName(), path);
    // A result of 0 is taken as success; anything else stops the test before the payload is used.
    QCOMPARE(prepared.result, 0);
    const QByteArray payload = prepared.file->data;
    QVERIFY(!payload.isEmpty());

    // Area 1 is used where the category has more than one area, so a nonzero area number goes over
    // the wire.
    const int area = s.kb().model().areaCount(category) > 1 ? 1 : 0;
    Collector progress;
    const BulkSendCommandResult sent = s.send(category, area, payload, nullptr, {}, &progress);
    QCOMPARE(sent.error, CommandErrorCode::NoError);
    QCOMPARE(stored(s.kb(), category, area), payload);
    QVERIFY(!progress.progress.isEmpty());
    // Progress here counts bytes, so the last report must be the payload size twice.
    QCOMPARE(progress.progress.last(), qMakePair(payload.size(), payload.size()));

    const BulkReceiveCommandResult got = s.receive(category, area);
    QCOMPARE(got.error, CommandErrorCode::NoError);
    QVERIFY(got.succeeded);
    QCOMPARE(got.category, category);
    QCOMPARE(got.area, area);
    QCOMPARE(got.data, payload);
    // Names travel padded with blanks to 16 characters.
    QCOMPARE(got.name.trimmed(), s.kb().memory().area(category, area).name.trimmed());
    // The simulator records any message that broke the protocol; an empty list means the exchange
    // was correct on the wire.
    QVERIFY2(s.kb().violations().isEmpty(), qPrintable(s.kb().violations().join('\n')));
}

void BulkTest::pieceEdges_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("pieces");
    // Pieces hold at most 203 bytes, so the count is size / 203 rounded up: 407 = 203 + 203 + 1
    // takes three.
    QTest::newRow("1 byte") << 1 << 1;
    QTest::newRow("203 bytes") << 203 << 1;
    QTest::newRow("204 bytes") << 204 << 2;
    QTest::newRow("406 bytes") << 406 << 2;
    QTest::newRow("407 bytes") << 407 << 3;
}

void BulkTest::pieceEdges()
{
    QFETCH(int, size);
    QFETCH(int, pieces);
    SimSetup s(QStringLiteral("Ferro-A1"), CleanScale);
    QVERIFY(s.connected());
    const QByteArray data = pattern(size, 3);
    QCOMPARE(s.send(30, 2, data, nullptr).error, CommandErrorCode::NoError);
    // Counts the pieces the computer sent; the receive below must come back in the same number.
    QCOMPARE(countIn(s.kb(), QStringLiteral("in:HBS")), pieces);
    QCOMPARE(stored(s.kb(), 30, 2), data);
    // Cleared so the out:HBS count covers only the receive.
    s.kb().clearTranscript();
    const BulkReceiveCommandResult got = s.receive(30, 2);
    QVERIFY(got.succeeded);
    QCOMPARE(got.data, data);
    QCOMPARE(countIn(s.kb(), QStringLiteral("out:HBS")), pieces);
}

void BulkTest::occupiedArea_data()
{
    // Per the column comment, row 2's TestChecker below answers yes after a delay of 200.
    QTest::addColumn<int>("checker");  // 0: none, 1: says no, 2: says yes after a while
    QTest::addColumn<bool>("replaced");
    QTest::newRow("no checker") << 0 << false;
    QTest::newRow("declined") << 1 << false;
    QTest::newRow("confirmed") << 2 << true;
}

void BulkTest::occupiedArea()
{
    QFETCH(int, checker);
    QFETCH(bool, replaced);
    SimSetup s(QStringLiteral("Ferro-A1"), CleanScale);
    QVERIFY(s.connected());
    const QByteArray old = pattern(100, 1), fresh = pattern(300, 2);
    // The area is filled first so the send has to ask whether to replace it.
    store(s.kb(), 30, 4, old);
    s.kb().clearTranscript();
    std::unique_ptr<TestChecker> ask;
    if (checker > 0)
        ask = std::make_unique<TestChecker>(checker == 2, checker == 2 ? 200 : 0);
    // With no checker the pointer is null, and the occupied area is left alone, just as when the
    // answer is no.
    const BulkSendCommandResult r = s.send(30, 4, fresh, ask.get());
    QCOMPARE(r.error, CommandErrorCode::NoError);
    QCOMPARE(stored(s.kb(), 30, 4), replaced ? fresh : old);
    // A refused replacement sends no SBS, so nothing of the new data reaches the keyboard.
    QCOMPARE(countIn(s.kb(), QStringLiteral("in:SBS")), replaced ? 1 : 0);
    if (ask) {
        // The question is asked exactly once, and carries code 10 with the target area.
        QCOMPARE(ask->asked.load(), 1);
        const auto question = ask->lastQuestion.value<BulkSendCommandResult>();
        QCOMPARE(int(question.error), 10);
        QCOMPARE(question.area, 4);
    }
    // While the question was open the exchange was kept alive.
    if (checker == 2)
        QVERIFY(countIn(s.kb(), QStringLiteral("in:EXI")) > 0);
}

void BulkTest::memoryFull()
{
    SimSetup s(QStringLiteral("Ferro-A1"), CleanScale);
    QVERIFY(s.connected());
    // A total of 250 free bytes for category 30 is smaller than the 300 sent next.
    s.kb().editMemory([](sim::Memory &m) { m.setTotal(30, 250); });
    s.kb().clearTranscript();
    // The capacity check fails before any transfer starts, so there is no SBS and the area stays
    // empty.
    QCOMPARE(s.send(30, 0, pattern(300, 1), nullptr).error, CommandErrorCode::MemoryFull);
    QCOMPARE(countIn(s.kb(), QStringLiteral("in:SBS")), 0);
    QVERIFY(!occupied(s.kb(), 30, 0));
}

void BulkTest::songCapacityRule()
{
    // Platform 1 keyboards hold a 327680-byte song whatever they report as free.
    SimSetup s(QStringLiteral("Ferro-A1"), CleanScale);
    QVERIFY(s.connected());
    // Only 1000 bytes are reported free, yet the 2000-byte send below still gets past the
    // computer's check.
    s.kb().editMemory([](sim::Memory &m) { m.setTotal(36, 1000); });
    s.kb().clearTranscript();
    const BulkSendCommandResult r = s.send(36, 0, pattern(2000, 1), nullptr);
    // Past the capacity check the keyboard itself refuses the piece that overflows it.
    QCOMPARE(r.error, CommandErrorCode::CommunicationError);
    QCOMPARE(countIn(s.kb(), QStringLiteral("in:SBS")), 1);
    // This 270004-byte payload beginning with "CMLF" is refused with MemoryFull, unlike the
    // 2000-byte one, which got as far as SBS.
    QCOMPARE(s.send(36, 0, QByteArray("CMLF") + pattern(270000, 1), nullptr).error, CommandErrorCode::MemoryFull);
}

void BulkTest::keyboardDataDifferent_data()
{
    QTest::addColumn<bool>("receiving");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("error");
    // Rows expecting "STORED" and 100 bytes match what store left in area 5; the others differ in
    // name or size, and receiving has no size row.
    QTest::newRow("send, as seen") << false << "STORED" << 100 << int(CommandErrorCode::NoError);
    QTest::newRow("send, other name") << false << "OTHER" << 100 << int(CommandErrorCode::KeyboardDataDifferent);
    QTest::newRow("send, other size") << false << "STORED" << 99 << int(CommandErrorCode::KeyboardDataDifferent);
    QTest::newRow("receive, as seen") << true << "STORED" << 100 << int(CommandErrorCode::NoError);
    QTest::newRow("receive, other name") << true << "OTHER" << 100 << int(CommandErrorCode::KeyboardDataDifferent);
}

void BulkTest::keyboardDataDifferent()
{
    QFETCH(bool, receiving);
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(int, error);
    SimSetup s(QStringLiteral("Ferro-A1"), CleanScale);
    QVERIFY(s.connected());
    const QByteArray old = pattern(100, 1);
    store(s.kb(), 30, 5, old);
    s.kb().clearTranscript();
    ExpectedArea expected{true, true, name, size};
    if (receiving) {
        const BulkReceiveCommandResult r = s.receive(30, 5, expected);
        QCOMPARE(int(r.error), error);
        QCOMPARE(r.succeeded, error == 0);
        QCOMPARE(r.data, error == 0 ? old : QByteArray());
    } else {
        // The checker always says yes, so any failure comes from the data check, not from a
        // declined replacement.
        TestChecker yes(true);
        QCOMPARE(int(s.send(30, 5, pattern(120, 2), &yes, expected).error), error);
        QCOMPARE(stored(s.kb(), 30, 5), error == 0 ? pattern(120, 2) : old);
    }
    // A mismatch is found before the transfer starts, so no SBS reaches the keyboard.
    if (error != 0)
        QCOMPARE(countIn(s.kb(), QStringLiteral("in:SBS")), 0);
}

void BulkTest::cancelTurnsNextMessageIntoRjc_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("wire");
    // 300 bytes go in two pieces, so the cancel turns the second HBS into RJC.
    QTest::newRow("next HBS") << 300 << QStringList{"in:SBS", "out:ACK", "in:HBS", "out:ACK", "in:RJC"};
    // 100 bytes fit one piece, so the next message is the block's end, and that becomes RJC
    // instead.
    QTest::newRow("ESS") << 100 << QStringList{"in:SBS", "out:ACK", "in:HBS", "out:ACK", "in:RJC"};
}

void BulkTest::cancelTurnsNextMessageIntoRjc()
{
    QFETCH(int, size);
    QFETCH(QStringList, wire);
    SimSetup s(QStringLiteral("Ferro-A1"), CleanScale);
    QVERIFY(s.connected());
    s.kb().clearTranscript();
    Collector c;
    BulkSendCommandInfo info;
    // Cancelled right after the first piece went out, as the user's click would land while its
    // acknowledgement is awaited; wired before the command is queued, which may start it at once.
    const KeyboardCommunicator::Wiring collect = c.wiring();
    // The wiring callback runs before the command is queued, so the connection exists even if the
    // command starts at once.
    s.comm().registerBulkSendCommand(30, 6, pattern(size, 1), {}, nullptr, info, [&collect](AbstractCommand *command) {
        collect(command);
        // A direct connection runs cancel inside the first progress signal, before the next
        // message is built.
        QObject::connect(command, &AbstractCommand::progress, command, &AbstractCommand::cancel, Qt::DirectConnection);
    });
    QVERIFY(c.wait());
    QVERIFY2(c.result.value<BulkSendCommandResult>().error == CommandErrorCode::Cancelled,
             qPrintable(QStringLiteral("error %1; wire %2").arg(int(c.result.value<BulkSendCommandResult>().error))
                            .arg(bulkSummary(s.kb()).join(' '))));
    QVERIFY2(bulkSummary(s.kb()) == wire, qPrintable(bulkSummary(s.kb()).join(' ')));
    // A cancelled send must leave the area empty, with no partial data stored.
    QVERIFY(!occupied(s.kb(), 30, 6));
}

void BulkTest::suspendKeepsExchangeAlive_data()
{
    QTest::addColumn<bool>("cancelWhileSuspended");
    QTest::newRow("resumed") << false;
    QTest::newRow("cancelled") << true;
}

void BulkTest::suspendKeepsExchangeAlive()
{
    QFETCH(bool, cancelWhileSuspended);
    SimSetup s(QStringLiteral("Ferro-A1"), CleanScale);
    QVERIFY(s.connected());
    s.kb().clearTranscript();
    const QByteArray data = pattern(500, 7);
    Collector c;
    BulkSendCommandInfo info;
    // The cancel confirmation opens right after the first piece went out (wired before the command
    // is queued, which may start it at once).
    const KeyboardCommunicator::Wiring collect = c.wiring();
    const auto command = s.comm().registerBulkSendCommand(30, 3, data, {}, nullptr, info, [&collect](AbstractCommand *raw) {
        collect(raw);
        // 500 bytes go as 203, 203 and 94; progress of 203 is reached after the first piece, and
        // the suspend happens there.
        QObject::connect(raw, &AbstractCommand::progress, raw, [raw](int done) {
            if (done == 203)
                raw->setSuspended(true);
        }, Qt::DirectConnection);
    });
    // At least two EXI show the exchange was kept alive for a while during the suspension.
    QTRY_VERIFY(s.kb().summary().count(QStringLiteral("in:EXI")) >= 2);
    if (cancelWhileSuspended)
        command->cancel();
    command->setSuspended(false);
    QVERIFY(c.wait());
    const auto error = c.result.value<BulkSendCommandResult>().error;
    QCOMPARE(error, cancelWhileSuspended ? CommandErrorCode::Cancelled : CommandErrorCode::NoError);
    QCOMPARE(occupied(s.kb(), 30, 3), !cancelWhileSuspended);
    if (!cancelWhileSuspended)
        QCOMPARE(stored(s.kb(), 30, 3), data);
    QVERIFY2(s.kb().violations().isEmpty(), qPrintable(s.kb().violations().join('\n')));
}

void BulkTest::retryOver_data()
{
    QTest::addColumn<bool>("receiving");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("unanswered");
    // "silent:SBS" leaves every SBS unanswered; the expected summary line marks it as ignored.
    QTest::newRow("send: silent after SBS") << false << "silent:SBS" << "in:SBS!ignored";
    // Every piece the keyboard sends is dropped, so each retry fails the same way.
    QTest::newRow("receive: every piece lost") << true << "drop:out:HBS:*" << "out:HBS!dropped";
}

void BulkTest::retryOver()
{
    QFETCH(bool, receiving);
    QFETCH(QString, fault);
    QFETCH(QString, unanswered);
    // Short limits keep the unanswered waits, three retries and a refusal, quick.
    SimSetup s(QStringLiteral("Ferro-A1"), FailureScale);
    QVERIFY(s.connected());
    // The area holds data so the receive has something to ask for and the send must replace it.
    store(s.kb(), 30, 7, pattern(500, 1));
    QVERIFY(s.kb().addFaults(fault));
    s.kb().clearTranscript();
    CommandErrorCode::T error;
    if (receiving) {
        const BulkReceiveCommandResult r = s.receive(30, 7);
        QVERIFY(!r.succeeded);
        QVERIFY(r.data.isEmpty());
        error = r.error;
    } else {
        error = s.send(30, 7, pattern(300, 2), etc::AlwaysYesChecker::instance()).error;
    }
    QCOMPARE(error, CommandErrorCode::RetryOver);
    // Three ERR (each answered, or not, by a repeat), then one RJC; nothing after it.
    QStringList errs, tail;
    // The tail starts at the first ERR and keeps everything after it, so its last entry is the
    // last message of the exchange.
    for (const QString &line : bulkSummary(s.kb())) {
        if (line.startsWith(QLatin1String("in:ERR")))
            errs << line;
        if (!errs.isEmpty())
            tail << line;
    }
    QCOMPARE(errs.size(), 3);
    QVERIFY2(tail.last().startsWith(QLatin1String("in:RJC")), qPrintable(tail.join(' ')));
    QVERIFY(bulkSummary(s.kb()).contains(unanswered));
    // Neither a failed send nor a failed receive may change what the area holds.
    QCOMPARE(stored(s.kb(), 30, 7), pattern(500, 1));
}

void BulkTest::keyboardRefuses()
{
    SimSetup s(QStringLiteral("Ferro-A1"), CleanScale);
    QVERIFY(s.connected());
    // The keyboard refuses the second piece of the send.
    QVERIFY(s.kb().addFaults(QStringLiteral("rjc:HBS:2")));
    QCOMPARE(s.send(30, 8, pattern(500, 1), nullptr).error, CommandErrorCode::CommunicationError);
    // The first piece was accepted, but a refused send stores nothing.
    QVERIFY(!occupied(s.kb(), 30, 8));
    store(s.kb(), 30, 8, pattern(500, 1));
    // The first fault is removed before the receive so only the refused request affects it.
    s.kb().clearFaults();
    QVERIFY(s.kb().addFaults(QStringLiteral("rjc:HBR")));
    const BulkReceiveCommandResult r = s.receive(30, 8);
    QCOMPARE(r.error, CommandErrorCode::CommunicationError);
    QVERIFY(!r.succeeded);
    QVERIFY(r.data.isEmpty());
}

void BulkTest::sequencerCancelLock()
{
    SimSetup s(presetModel(), CleanScale);
    QVERIFY(s.connected());
    const QByteArray data = pattern(300, 4);
    Collector c;
    BulkSendCommandInfo info;
    // A cancel that comes once the lock is on, before the block's end goes out, changes nothing.
    const KeyboardCommunicator::Wiring collect = c.wiring();
    s.comm().registerBulkSendCommand(33, 1, data, {}, nullptr, info, [&collect](AbstractCommand *command) {
        collect(command);
        // Cancelling the moment the lock is asked for checks that a cancel arriving under the lock
        // is ignored.
        QObject::connect(command, &AbstractCommand::cancelDisableRequested, command, &AbstractCommand::cancel,
                         Qt::DirectConnection);
    });
    QVERIFY(c.wait());
    // The lock was requested exactly once, and the data still arrived whole.
    QCOMPARE(c.cancelDisables, 1);
    QCOMPARE(c.result.value<BulkSendCommandResult>().error, CommandErrorCode::NoError);
    QCOMPARE(stored(s.kb(), 33, 1), data);
}

void BulkTest::musicPresetDeletesFirst()
{
    SimSetup s(presetModel(), CleanScale);
    QVERIFY(s.connected());
    // Music presets follow this profile's rules, including deleting the area before the data goes
    // out.
    data::KeyboardInfo::setCurrentProfile(data::Profile01Info::instance());
    store(s.kb(), 39, 3, pattern(900, 1));
    s.kb().clearTranscript();
    // After the replace question the area is deleted, and only then does the data go out.
    const QByteArray data = pattern(700, 5);
    QCOMPARE(s.send(39, 3, data, etc::AlwaysYesChecker::instance()).error, CommandErrorCode::NoError);
    QCOMPARE(stored(s.kb(), 39, 3), data);
    // The keyboard saw no message out of order, so the delete came before the data.
    QVERIFY(s.kb().violations().isEmpty());
}

void BulkTest::musicPresetStillOccupied()
{
    SimSetup s(presetModel(), CleanScale);
    QVERIFY(s.connected());
    data::KeyboardInfo::setCurrentProfile(data::Profile01Info::instance());
    store(s.kb(), 39, 3, pattern(900, 1));
    // The delete order follows one selection of six writes (before the capacity read; the occupied
    // read after it finds the selection in force); losing it leaves the area occupied.
    const int before = countIn(s.kb(), QStringLiteral("in:IPS"));
    // before + 7 targets the seventh IPS of this send: six selection writes, then the delete
    // order.
    QVERIFY(s.kb().addFaults(QStringLiteral("drop:in:IPS:%1").arg(before + 7)));
    s.kb().clearTranscript();
    QCOMPARE(s.send(39, 3, pattern(700, 5), etc::AlwaysYesChecker::instance()).error,
             CommandErrorCode::CommunicationError);
    QCOMPARE(stored(s.kb(), 39, 3), pattern(900, 1));
    // With the delete lost, the send stops before any data goes out.
    QCOMPARE(countIn(s.kb(), QStringLiteral("in:SBS")), 0);
}

void BulkTest::exiEndedSend()
{
    // Keyboards that end each send with EXI store the data when the next request comes.
    SimSetup s(QStringLiteral("Ferro-A1"), CleanScale);
    QVERIFY(s.connected());
    const QByteArray data = pattern(450, 6);
    // Built by hand so setEndWithExi can be called, which the send helper does not expose.
    auto *command = new BulkSendCommand(s.comm().handler(), 30, 9, nullptr);
    auto *buffer = new QBuffer(command);
    buffer->setData(data);
    command->setDataDevice(buffer);
    command->setEndWithExi(true);
    s.kb().clearTranscript();
    QCOMPARE(s.run(command).value<BulkSendCommandResult>().error, CommandErrorCode::NoError);
    QCOMPARE(stored(s.kb(), 30, 9), data);
    // Ended with EXI, the send leaves the keyboard waiting for more, so no EBS has gone out yet.
    QVERIFY(!bulkSummary(s.kb()).contains(QStringLiteral("in:EBS")));
    QVERIFY(s.comm().registerMultipleBulkSendEndCommand(30, 9));
    // The end command runs asynchronously, so the check retries until EBS shows up.
    QTRY_VERIFY(bulkSummary(s.kb()).contains(QStringLiteral("in:EBS")));
    QVERIFY2(s.kb().violations().isEmpty(), qPrintable(s.kb().violations().join('\n')));
}

void BulkTest::receiveOfEmptyArea_data()
{
    // A member of a bank or set may be empty; any other empty area is an error.
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("emptyAccepted");
    // Category 30 areas may not be empty; category 45 registrations belong to a bank and may be.
    QTest::newRow("rhythm") << 30 << false;
    QTest::newRow("registration of a bank") << 45 << true;
}

void BulkTest::receiveOfEmptyArea()
{
    QFETCH(int, category);
    QFETCH(bool, emptyAccepted);
    SimSetup s(QStringLiteral("Ferro-A1"), CleanScale);
    QVERIFY(s.connected());
    s.kb().clearTranscript();
    // The last argument says whether an empty area is an acceptable result for this receive.
    const BulkReceiveCommandResult r = s.receive(category, 3, {}, nullptr, emptyAccepted);
    QCOMPARE(r.succeeded, emptyAccepted);
    // An empty area is said to be empty, not taken for a failed exchange.
    QCOMPARE(r.error, emptyAccepted ? CommandErrorCode::NoError : CommandErrorCode::AreaEmpty);
    QVERIFY(r.data.isEmpty());
    if (emptyAccepted) {
        QCOMPARE(r.category, category);
        QCOMPARE(r.area, 3);
    }
    // The keyboard refuses to send an empty area, so no transfer is started either way.
    QCOMPARE(countIn(s.kb(), QStringLiteral("in:SBS")), 0);
    QVERIFY2(s.kb().violations().isEmpty(), qPrintable(s.kb().violations().join('\n')));
}

// Creates a QCoreApplication without a GUI and runs every private slot as a test.
QTEST_GUILESS_MAIN(BulkTest)
#include "tst_bulk.moc"
