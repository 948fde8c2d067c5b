// A file's series of sends against the simulated keyboard: one replace question per bank, all
// members or an error, the real byte count, and the close of the series the profile asks for.
#include "bulk_helper.h"

#include "Keyboard.h"

#include "comm/BulkSendCommandResult.h"
#include "comm/CommunicationThread.h"
#include "comm/SendSeries.h"
#include "data/KeyboardInfo.h"
#include "data/Profile07Info.h"

#include <QtTest>

using namespace qel::vkpr;
using namespace qel::vkpr::comm;
using namespace qel::vkpr::comm::bulktest;

namespace {

// Passed to every SimSetup built in these tests.
constexpr double Scale = 0.25;
constexpr int RhythmCategory = 30;
constexpr int RegistrationCategory = 45;

// Runs one file's send series to its end and returns the outcome. If the series does not finish
// within 30 seconds, it returns an outcome with RetryOver and failedArea -2. Neither test expects
// -2, so a hang fails their comparisons.
SendSeries::Outcome runSeries(SimSetup &s, const file::SendPlan::FileSend &send, etc::GenericChecker *checker)
{
    // The category follows the file: 0 for a file with no parts, registration for a group file,
    // rhythm otherwise.
    SendSeries series(s.comm(), send.parts.isEmpty() ? 0 : (send.group ? RegistrationCategory : RhythmCategory), send,
                      checker);
    QSignalSpy finished(&series, &SendSeries::finished);
    series.start();
    // start() may finish the series before returning. In that case the spy has already recorded
    // the signal, and wait() would block until the timeout for a second one.
    if (!series.isFinished() && !finished.wait(30000)) {
        SendSeries::Outcome timedOut;
        timedOut.error = CommandErrorCode::RetryOver;
        timedOut.failedArea = -2;
        return timedOut;
    }
    return series.outcome();
}

// A one-part, non-group file, so runSeries sends it under the rhythm category.
file::SendPlan::FileSend single(int area, const QByteArray &bytes)
{
    file::SendPlan::FileSend send;
    send.fileName = QStringLiteral("R.AC7");
    send.parts << file::SendPlan::Part{area, bytes};
    return send;
}

// The last bulk message the computer sent, or empty.
QString lastSentBulk(const sim::Keyboard &kb)
{
    const QStringList all = bulkSummary(kb);
    // Scans backward, so the newest entry with the "in:" prefix wins.
    for (int i = all.size() - 1; i >= 0; --i)
        if (all.at(i).startsWith(QLatin1String("in:")))
            return all.at(i);
    return QString();
}

}

class SendSeriesTest : public QObject
{
    Q_OBJECT

private slots:
    void bankIsAskedAboutOnceAndSentWhole_data();
    void bankIsAskedAboutOnceAndSentWhole();
    void exiSeriesIsClosedByOutcome_data();
    void exiSeriesIsClosedByOutcome();
};

void SendSeriesTest::bankIsAskedAboutOnceAndSentWhole_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("fault");
    QTest::newRow("replaced") << true << QString();
    QTest::newRow("declined") << false << QString();
    // The third member's start is refused: the rest of the bank is not sent.
    QTest::newRow("third member refused") << true << QStringLiteral("rjc:SBS:3");
}

void SendSeriesTest::bankIsAskedAboutOnceAndSentWhole()
{
    QFETCH(bool, answer);
    QFETCH(QString, fault);
    SimSetup s(QStringLiteral("Ferro-A1"), Scale);
    QVERIFY(s.connected());
    const int n = data::KeyboardInfo::currentProfile()->registrationsPerBank();
    // The fault row refuses the third member's start, so the bank needs at least three members.
    QVERIFY(n >= 3);
    // Bank 2 holds data only in its last member; the file fills all but its second member.
    const int first = n;
    store(s.kb(), RegistrationCategory, first + n - 1, pattern(60, 9));
    file::SendPlan::FileSend bank;
    bank.fileName = QStringLiteral("B.RBK");
    bank.group = true;
    qint64 total = 0;
    for (int i = 0; i < n; ++i) {
        // Member 1 is empty, so it adds nothing to total and sends no SBS.
        const QByteArray bytes = i == 1 ? QByteArray() : pattern(40 + i, i);
        bank.parts << file::SendPlan::Part{first + i, bytes};
        total += bytes.size();
    }
    if (!fault.isEmpty())
        QVERIFY(s.kb().addFaults(fault));
    TestChecker checker(answer);
    const SendSeries::Outcome outcome = runSeries(s, bank, &checker);

    // The whole bank gets one question, marked as a group and naming its first area.
    QCOMPARE(checker.asked.load(), 1);
    const auto question = checker.lastQuestion.value<BulkSendCommandResult>();
    QVERIFY(question.group);
    QCOMPARE(question.area, first);
    QCOMPARE(outcome.declined, !answer);
    const bool failing = !fault.isEmpty();
    QCOMPARE(outcome.error, failing ? CommandErrorCode::CommunicationError : CommandErrorCode::NoError);
    // Member 1 sends no SBS, so the third SBS belongs to member 3.
    QCOMPARE(outcome.failedArea, failing ? first + 3 : -1);  // the second member sends nothing
    // On the refused row, only members 0 and 2 reached the keyboard: 40 + 42 = 82 bytes. A
    // declined row moves 0 bytes.
    QCOMPARE(outcome.bytes, answer && !failing ? total : (failing ? qint64(40 + 42) : 0));
    for (int i = 0; i < n; ++i) {
        // A member is written only after a yes, only if the file holds bytes for it, and, on the
        // refused row, only if it comes before member 3.
        const bool written = answer && !bank.parts.at(i).bytes.isEmpty() && (!failing || i < 3);
        // Areas that were not written keep what they held: the last member its 60 bytes, the
        // others nothing.
        const QByteArray before = i == n - 1 ? pattern(60, 9) : QByteArray();
        QCOMPARE(stored(s.kb(), RegistrationCategory, first + i), written ? bank.parts.at(i).bytes : before);
    }
    // The only member the file leaves empty is member 1, which held no data, so no area is kept.
    QVERIFY(outcome.keptAreas.isEmpty());
    QVERIFY2(s.kb().violations().isEmpty(), qPrintable(s.kb().violations().join('\n')));
}

void SendSeriesTest::exiSeriesIsClosedByOutcome_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("closing");  // the last bulk message sent, empty when none
    QTest::newRow("replaced: EBS") << true << QString() << "in:EBS";
    QTest::newRow("declined: nothing to close") << false << QString() << "";
    // The first ESS is refused, so the series closes with RJC instead of EBS.
    QTest::newRow("refused: RJC") << true << QStringLiteral("rjc:ESS:1") << "in:RJC";
}

void SendSeriesTest::exiSeriesIsClosedByOutcome()
{
    QFETCH(bool, answer);
    QFETCH(QString, fault);
    QFETCH(QString, closing);
    SimSetup s(QStringLiteral("Ferro-A1"), Scale);
    QVERIFY(s.connected());
    // A profile whose keyboards end each send with EXI, over the same rhythm areas.
    data::KeyboardInfo *identified = data::KeyboardInfo::currentProfile();
    // The identified profile is saved above and put back at the end of the test.
    data::KeyboardInfo::setCurrentProfile(data::Profile07Info::instance());
    QVERIFY(data::KeyboardInfo::currentProfile()->endsBulkWithExi());
    store(s.kb(), RhythmCategory, 4, pattern(80, 1));
    if (!fault.isEmpty())
        QVERIFY(s.kb().addFaults(fault));
    // Clears the transcript so that lastSentBulk sees only this send. After a decline nothing is
    // sent, and it returns an empty string.
    s.kb().clearTranscript();
    TestChecker checker(answer);
    const QByteArray data = pattern(300, 2);
    const SendSeries::Outcome outcome = runSeries(s, single(4, data), &checker);
    // The closing command reports nothing; it has gone out once the queue is empty.
    QTRY_VERIFY(s.comm().communicationThread()->highestNonEmpty() < 0);
    // A short extra wait after the queue empties, before the profile is restored and the
    // transcript is read.
    QTest::qWait(50);
    data::KeyboardInfo::setCurrentProfile(identified);

    QCOMPARE(checker.asked.load(), 1);
    QCOMPARE(outcome.declined, !answer);
    QCOMPARE(outcome.error, fault.isEmpty() ? CommandErrorCode::NoError : CommandErrorCode::CommunicationError);
    QCOMPARE(outcome.bytes, answer && fault.isEmpty() ? qint64(data.size()) : 0);
    QCOMPARE(lastSentBulk(s.kb()), closing);
    // Unless the send succeeded, area 4 still holds the 80 bytes stored before it.
    QCOMPARE(stored(s.kb(), RhythmCategory, 4), answer && fault.isEmpty() ? data : pattern(80, 1));
    QVERIFY2(s.kb().violations().isEmpty(), qPrintable(s.kb().violations().join('\n')));
}

QTEST_GUILESS_MAIN(SendSeriesTest)
#include "tst_sendseries.moc"
