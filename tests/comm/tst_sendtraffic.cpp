// Messages and round trips of the common exchanges, counted from the simulated keyboard's
// transcript: each count is what the exchange needs, so a repeat that creeps back in fails here.
// A round trip is the computer waiting for an answer: a message to the keyboard that one from
// it follows.
#include "bulk_helper.h"

#include "Keyboard.h"
#include "TranscriptEntry.h"

#include "comm/AreaData.h"
#include "comm/CommunicationThread.h"
#include "comm/SendSeries.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/HistoryFolder.h"
#include "file/SampleDataFiles.h"
#include "midi/sysex/MessageType.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;
using namespace qel::vkpr::comm;
using namespace qel::vkpr::comm::bulktest;

namespace {

constexpr double Scale = 0.25;
constexpr int RhythmCategory = 30;
constexpr int RegistrationCategory = 45;

struct Traffic
{
    int parameterMessages = 0; // IPR and IPS either way
    int messages = 0;          // every delivered message either way
    int roundTrips = 0;
};

Traffic count(const sim::Keyboard &kb)
{
    Traffic t;
    bool sentSinceAnswer = false;
    for (const sim::TranscriptEntry &e : kb.transcript()) {
        if (!e.delivered())
            continue;
        ++t.messages;
        if (e.type == sysex::MessageType::IPR || e.type == sysex::MessageType::IPS)
            ++t.parameterMessages;
        if (e.direction == sim::Direction::In) {
            sentSinceAnswer = true;
        } else if (sentSinceAnswer) {
            ++t.roundTrips;
            sentSinceAnswer = false;
        }
    }
    return t;
}

bool runSeries(SimSetup &s, int category, const file::SendPlan::FileSend &send, int answerMs = 0)
{
    TestChecker yes(true, answerMs);
    SendSeries series(s.comm(), category, send, &yes);
    QSignalSpy finished(&series, &SendSeries::finished);
    series.start();
    if (!series.isFinished() && !finished.wait(30000))
        return false;
    if (!QTest::qWaitFor([&] { return s.comm().communicationThread()->isIdle(); }, 10000))
        return false;
    return series.succeeded();
}

}

class SendTrafficTest : public QObject
{
    Q_OBJECT

private slots:
    void singleSend_data();
    void singleSend();
    void bankSend();
    void listing();
};

void SendTrafficTest::singleSend_data()
{
    QTest::addColumn<bool>("occupied");
    QTest::addColumn<bool>("keeping");
    QTest::addColumn<int>("answerMs");
    QTest::addColumn<int>("parameterMessages");
    QTest::addColumn<int>("messages");   // -1: not pinned (keep-alives while the user answers)
    QTest::addColumn<int>("roundTrips"); // -1: not pinned
    // The area is selected once for its look and the capacity read, and once more after the data
    // (what a transfer does to the selection is not known) for the check of what was stored.
    QTest::newRow("empty area") << false << false << 0 << 24 << 37 << 12;
    QTest::newRow("occupied, keeping off") << true << false << 0 << 24 << 37 << 12;
    // An answer that takes a while: the keyboard may have been used meanwhile, so the capacity
    // read is preceded by a selection of its own.
    QTest::newRow("occupied, slow answer") << true << false << 300 << 32 << -1 << -1;
    // The series looks at the area and asks first; the send itself does not look again.
    QTest::newRow("empty area, keeping") << false << true << 0 << 32 << 45 << 13;
    // The keep's receive reads the size once.
    QTest::newRow("occupied, keeping on") << true << true << 0 << 56 << 83 << 25;
}

void SendTrafficTest::singleSend()
{
    QFETCH(bool, occupied);
    QFETCH(bool, keeping);
    QFETCH(int, answerMs);
    QFETCH(int, parameterMessages);
    QFETCH(int, messages);
    QFETCH(int, roundTrips);
    SimSetup s(QStringLiteral("Ferro-B1"), Scale);
    QVERIFY(s.connected());
    QTemporaryDir history;
    QVERIFY(history.isValid());
    if (keeping)
        s.comm().setHistory(file::HistoryFolder(history.path(), file::HistoryFolder::defaultLimitBytes));
    const data::DataCategory *rhythm = data::DataCategory::categoryForNumber(RhythmCategory);
    if (occupied)
        store(s.kb(), RhythmCategory, 4, file::SampleDataFiles::areaPayload(rhythm, 1));
    s.kb().clearTranscript();
    file::SendPlan::FileSend send;
    send.fileName = QStringLiteral("R.AC7");
    send.parts << file::SendPlan::Part{4, file::SampleDataFiles::areaPayload(rhythm, 2)};
    QVERIFY(runSeries(s, RhythmCategory, send, answerMs));
    QCOMPARE(stored(s.kb(), RhythmCategory, 4), send.parts.first().bytes);
    const Traffic t = count(s.kb());
    QCOMPARE(t.parameterMessages, parameterMessages);
    if (messages >= 0)
        QCOMPARE(t.messages, messages);
    if (roundTrips >= 0)
        QCOMPARE(t.roundTrips, roundTrips);
}

void SendTrafficTest::bankSend()
{
    SimSetup s(QStringLiteral("Ferro-B1"), Scale);
    QVERIFY(s.connected());
    const int n = data::KeyboardInfo::currentProfile()->registrationsPerBank();
    file::SendPlan::FileSend bank;
    bank.fileName = QStringLiteral("B.RBK");
    bank.group = true;
    for (int i = 0; i < n; ++i)
        bank.parts << file::SendPlan::Part{n + i, pattern(40 + i, i)};
    s.kb().clearTranscript();
    QVERIFY(runSeries(s, RegistrationCategory, bank));
    const Traffic t = count(s.kb());
    // Members after the first are selected by their area alone for the look; each send selects
    // its member once before and once after its data.
    QCOMPARE(n, 8);
    QCOMPARE(t.parameterMessages, 228);
    QCOMPARE(t.messages, 284);
    QCOMPARE(t.roundTrips, 80);
}

void SendTrafficTest::listing()
{
    SimSetup s(QStringLiteral("Ferro-B1"), Scale);
    QVERIFY(s.connected());
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    const data::DataCategory *rhythm = data::DataCategory::categoryForNumber(RhythmCategory);
    const int first = profile->firstAreaIndex(rhythm);
    QCOMPARE(profile->areaCount(rhythm), 50);
    // Every other area holds data: those are listed with their names and sizes.
    for (int i = 0; i < 50; i += 2)
        store(s.kb(), RhythmCategory, first + i, file::SampleDataFiles::areaPayload(rhythm, 1));
    s.kb().clearTranscript();
    int listed = 0;
    QObject receiver;
    for (int i = 0; i < 50; ++i) {
        s.comm().registerAreaDataCommand(RhythmCategory, first + i, &receiver, [&](QVariant result) {
            const auto area = result.value<AreaData>();
            if (area.error == CommandErrorCode::NoError && area.occupied == ((area.area - first) % 2 == 0))
                ++listed;
        }, KeyboardCommunicator::AreaListingPriority);
    }
    QTRY_COMPARE_WITH_TIMEOUT(listed, 50, 30000);
    const Traffic t = count(s.kb());
    // Each area is a command of its own and is selected afresh: 25 x (8 + 2) + 25 x (8 + 2 + 4 + 2).
    QCOMPARE(t.messages, 650);
    QCOMPARE(t.roundTrips, 175);
}

QTEST_GUILESS_MAIN(SendTrafficTest)
#include "tst_sendtraffic.moc"
