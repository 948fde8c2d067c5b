// Area delete and the closing commands against the simulated keyboard: display image, selection,
// the long reply limit with its floor, paced progress, the setting write-back, cancel and refusals.
#include "bulk_helper.h"

#include "Keyboard.h"
#include "Model.h"

#include "app/Resources.h"
#include "app/Timing.h"
#include "comm/AreaDeleteCommand.h"
#include "comm/AreaDeleteCommandResult.h"
#include "comm/BulkDumpCommand.h"
#include "data/KeyboardInfo.h"
#include "data/Profile01Info.h"

#include <QFile>
#include <QtTest>

using namespace qel::vkpr;
using namespace qel::vkpr::comm;
using namespace qel::vkpr::comm::bulktest;

namespace {

constexpr double Scale = 0.1;

}

class AreaDeleteTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { etc::Timing::current().reset(); }

    void estimateCurve_data();
    void estimateCurve();
    void deletes();
    void replyLimitFloor_data();
    void replyLimitFloor();
    void cancelTurnsWriteBackIntoRjc();
    void refusedRegistrations();
    void closingCommandsWithSilentKeyboard();
};

void AreaDeleteTest::estimateCurve_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("estimatedMs");
    QTest::addColumn<int>("percent");
    QTest::newRow("start") << 0 << 1000 << 0;
    QTest::newRow("half way") << 50 << 1000 << 45;
    QTest::newRow("expected duration") << 100 << 1000 << 90;
    QTest::newRow("one and a half") << 150 << 1000 << 93;
    QTest::newRow("twice") << 200 << 1000 << 97;
    QTest::newRow("three times") << 300 << 1000 << 99;
    QTest::newRow("far beyond") << 100000 << 1000 << 99;
    QTest::newRow("no estimate") << 1 << 0 << 99;
}

void AreaDeleteTest::estimateCurve()
{
    QFETCH(int, ticks);
    QFETCH(int, estimatedMs);
    QFETCH(int, percent);
    QCOMPARE(AreaDeleteCommand::estimate(ticks, estimatedMs), percent);
}

void AreaDeleteTest::deletes()
{
    SimSetup s(presetModel(), Scale);
    QVERIFY(s.connected());
    data::KeyboardInfo::setCurrentProfile(data::Profile01Info::instance());
    store(s.kb(), 39, 7, pattern(500, 1));
    store(s.kb(), 39, 8, pattern(500, 2));
    // Long enough for the estimate to tick a few times.
    s.kb().setDeleteMs(etc::Timing::current().replyMs / 2);
    s.kb().clearTranscript();
    Collector c;
    const auto command = s.comm().registerAreaDeleteCommand(39, 7, QStringLiteral("Deleting"), c.wiring());
    QVERIFY(command);
    QVERIFY(c.wait());
    const auto r = c.result.value<AreaDeleteCommandResult>();
    QCOMPARE(r.error, CommandErrorCode::NoError);
    QCOMPARE(r.category, 39);
    QCOMPARE(r.area, 7);
    QVERIFY(!occupied(s.kb(), 39, 7));
    QVERIFY(occupied(s.kb(), 39, 8));

    // Estimated steps never reach 100 before the keyboard confirmed; then exactly 100.
    QVERIFY(c.progress.size() >= 2);
    QCOMPARE(c.progress.last(), qMakePair(100, 100));
    for (int i = 0; i + 1 < c.progress.size(); ++i) {
        QVERIFY(c.progress[i].first <= 99);
        QCOMPARE(c.progress[i].second, 100);
        QVERIFY(c.progress[i].first <= c.progress[i + 1].first);
    }
    // The keyboard showed the delete image, and its setting was written back unchanged.
    etc::initResources();
    QFile image(QStringLiteral(":/lcd/deleting.lcd"));
    QVERIFY(image.open(QIODevice::ReadOnly));
    QCOMPARE(s.kb().displayImage().left(270), image.read(270));
    QCOMPARE(s.kb().memory().setting(2, 4), 5);
    QVERIFY(s.kb().summary().count(QStringLiteral("in:IPS")) >= 30 + 4 + 1);
    QVERIFY2(s.kb().violations().isEmpty(), qPrintable(s.kb().violations().join('\n')));
}

void AreaDeleteTest::replyLimitFloor_data()
{
    QTest::addColumn<int>("deleteMs");
    QTest::addColumn<int>("error");
    // The estimate (1 ms) alone would allow 3 ms; the floor allows the slow delete.
    QTest::newRow("within the floor") << 2 << int(CommandErrorCode::NoError);
    QTest::newRow("beyond the floor") << 5 << int(CommandErrorCode::CommunicationError);
}

void AreaDeleteTest::replyLimitFloor()
{
    QFETCH(int, deleteMs);
    QFETCH(int, error);
    SimSetup s(presetModel(), Scale);
    QVERIFY(s.connected());
    store(s.kb(), 33, 2, pattern(300, 1));
    // In units of a fifth of the floor.
    s.kb().setDeleteMs(etc::Timing::current().deleteFloorMs * deleteMs / 4);
    auto *command = new AreaDeleteCommand(s.comm().handler(), 33, 2);
    command->setEstimatedMs(1);
    const auto r = s.run(command).value<AreaDeleteCommandResult>();
    QCOMPARE(int(r.error), error);
}

void AreaDeleteTest::cancelTurnsWriteBackIntoRjc()
{
    SimSetup s(presetModel(), Scale);
    QVERIFY(s.connected());
    data::KeyboardInfo::setCurrentProfile(data::Profile01Info::instance());
    store(s.kb(), 39, 1, pattern(300, 1));
    s.kb().setDeleteMs(etc::Timing::current().replyMs / 4);
    s.kb().clearTranscript();
    Collector c;
    // A cancel during the delete does not stop it; the keyboard still deletes the area. Wired before
    // the command is queued, which may start it at once.
    const KeyboardCommunicator::Wiring collect = c.wiring();
    const auto command = s.comm().registerAreaDeleteCommand(39, 1, QStringLiteral("Deleting"), [&collect](AbstractCommand *command) {
        collect(command);
        QObject::connect(command, &AbstractCommand::progress, command, &AbstractCommand::cancel, Qt::DirectConnection);
    });
    QVERIFY(command);
    QVERIFY(c.wait());
    QCOMPARE(c.result.value<AreaDeleteCommandResult>().error, CommandErrorCode::Cancelled);
    QVERIFY(!occupied(s.kb(), 39, 1));
    QCOMPARE(bulkSummary(s.kb()).filter(QStringLiteral("in:RJC")).size(), 1);
    QCOMPARE(s.kb().memory().setting(2, 4), 5);
}

void AreaDeleteTest::refusedRegistrations()
{
    SimSetup s(presetModel(), Scale);
    QVERIFY(s.connected());
    data::KeyboardInfo::setCurrentProfile(data::Profile01Info::instance());
    // Rhythms cannot be deleted; category 36 does not exist on this profile.
    QVERIFY(!s.comm().registerAreaDeleteCommand(30, 0, QString()));
    QVERIFY(!s.comm().registerAreaDeleteCommand(36, 0, QString()));

    // While a send waits for its replace answer, no series may be closed; a rejection always may.
    store(s.kb(), 30, 0, pattern(100, 1));
    TestChecker slow(false, 1000);
    Collector c;
    BulkSendCommandInfo info;
    s.comm().registerBulkSendCommand(30, 0, pattern(100, 2), {}, &slow, info, c.wiring());
    QTRY_VERIFY(slow.asked.load() == 1);
    QVERIFY(BulkDumpCommand::bulkTransferRunning());
    QVERIFY(!s.comm().registerMultipleBulkSendEndCommand(30, 0));
    QVERIFY(s.comm().registerRejectCommand(30, 0));
    QVERIFY(c.wait());
    // The rejection counts as a bulk command too while it runs.
    QTRY_VERIFY(!BulkDumpCommand::bulkTransferRunning());
    QVERIFY(s.comm().registerMultipleBulkSendEndCommand(30, 0));
}

void AreaDeleteTest::closingCommandsWithSilentKeyboard()
{
    SimSetup s(presetModel(), Scale);
    QVERIFY(s.connected());
    s.kb().setSilent(true);
    s.kb().clearTranscript();
    QVERIFY(s.comm().registerMultipleBulkSendEndCommand(30, 4));
    QVERIFY(s.comm().registerRejectCommand(36, 5));
    const QStringList expected{"in:EXI!ignored", "in:EBS!ignored", "in:EXI!ignored", "in:RJC!ignored"};
    QTRY_COMPARE(s.kb().summary(), expected);
    const auto entries = s.kb().transcript();
    // EBS and RJC name kind 3 and the area; each follows its EXI after the pause.
    QCOMPARE(entries[1].bytes.mid(6, 3), QByteArray::fromHex("1e0304"));
    QCOMPARE(entries[3].bytes.mid(6, 3), QByteArray::fromHex("240305"));
    QVERIFY(entries[1].ms - entries[0].ms >= etc::Timing::current().pauseMs - 1);
}

QTEST_GUILESS_MAIN(AreaDeleteTest)
#include "tst_areadelete.moc"
