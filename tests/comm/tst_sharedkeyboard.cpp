// A keyboard other programs reach too: a second program's search while a backup runs sends the
// keyboard nothing, is refused and names the keyboard, and the backup completes.
#include "bulk_helper.h"

#include "Keyboard.h"
#include "Memory.h"
#include "TranscriptEntry.h"
#include "VirtualKeyboard.h"
#include "Wire.h"

#include "app/Timing.h"
#include "comm/AllDataBulkReceiveCommand.h"
#include "midi/DeviceHandler.h"
#include "midi/backend/VirtualBus.h"

#include <QBuffer>
#include <QSemaphore>
#include <QtTest>

using namespace qel::vkpr;
using namespace qel::vkpr::comm;
using namespace qel::vkpr::comm::bulktest;

namespace {
const QList<unsigned> Layout{450, 203, 10};
}

class SharedKeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { etc::Timing::current().reset(); }
    void aSecondProgramsSearchLeavesABackupAlone();
};

void SharedKeyboardTest::aSecondProgramsSearchLeavesABackupAlone()
{
    SimSetup s(backupLayoutModel(Layout), 1.0);
    QVERIFY(s.connected());
    // The keyboard on a port every program of the machine sees, as an ALSA port is.
    s.virtualKeyboard().setDeviceKey(QStringLiteral("test-shared-keyboard:%1").arg(QCoreApplication::applicationPid()));
    QVERIFY(s.comm().reconnect());
    const QString port = s.virtualKeyboard().portName();
    QByteArray expected;
    for (int i = 0; i < s.kb().memory().backupAreaCount(); ++i)
        expected += s.kb().memory().backupArea(i);
    // The keyboard's data comes slowly, so that the other programs search in the middle of the exchange.
    QVERIFY(s.kb().addFaults(QStringLiteral("delay:out:HBS:*:100")));

    // What the keyboard receives in a backup alone, then in one while other programs search.
    QList<QByteArray> alone;
    QList<QByteArray> alongside;
    for (QList<QByteArray> *received : {&alone, &alongside}) {
        QSemaphore backupStarted;
        s.kb().setObserver([&backupStarted](const sim::TranscriptEntry &e) {
            if (e.direction == sim::Direction::In && e.type == sim::Wire::HBR)
                backupStarted.release();
        });
        s.kb().clearTranscript();
        Collector collector;
        auto *backup = new AllDataBulkReceiveCommand(s.comm().handler(), nullptr);
        backup->setDataDevice(new QBuffer(backup));
        backup->setAreaSizes(Layout);
        s.comm().registerHeavyCommand(backup, collector.wiring());
        QVERIFY(backupStarted.tryAcquire(1, 30000));

        if (received == &alongside) {
            // Another program's discovery (the command-line tool, or its --wait polling): its own
            // handler and locks, as a separate process has.
            midi::DeviceHandler other;
            QVERIFY(!other.openKeyboardPorts());
            QVERIFY(other.isInUseElsewhere());
            QCOMPARE(other.heldElsewhere(), QStringList{port});
            // Another window's search (Reload, a hot-plug).
            KeyboardCommunicator window(nullptr, KeyboardCommunicator::PortSearch::Deferred);
            QSignalSpy searched(&window, &KeyboardCommunicator::keyboardSearchFinished);
            window.startKeyboardSearch();
            QVERIFY(searched.wait(30000));
            QCOMPARE(searched.first().first().toBool(), false);
            QVERIFY(window.isKeyboardInUse());
            QCOMPARE(window.keyboardsInUse(), QStringList{port});
        }

        QVERIFY(collector.wait());
        s.kb().setObserver(nullptr);
        const auto result = collector.result.value<BulkReceiveCommandResult>();
        QVERIFY(result.succeeded);
        QCOMPARE(result.data, expected);
        QVERIFY2(s.kb().violations().isEmpty(), qPrintable(s.kb().violations().join('\n')));
        for (const sim::TranscriptEntry &e : s.kb().transcript())
            if (e.direction == sim::Direction::In)
                *received << e.bytes;
    }
    // Not one byte from the other programs reached the keyboard.
    QCOMPARE(alongside, alone);
}

QTEST_MAIN(SharedKeyboardTest)
#include "tst_sharedkeyboard.moc"
