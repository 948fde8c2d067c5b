// The in-process bus the simulator and the device doubles stand on: threads, order, removal.
#include "midi_helper.h"

#include "midi/InDevice.h"
#include "midi/OutDevice.h"
#include "midi/backend/VirtualBus.h"
#include "midi/backend/VirtualPeer.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace qel::vkpr::midi;

class TestVirtualBus : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function; the bus it prepares is the singleton that
    // every test here shares.
    void init() { test::useVirtualBus(); }
    // Empties the shared bus after each test, so a pair left behind by one test, such as "Device",
    // is not there for the next.
    void cleanup() { VirtualBus::instance().clear(); }

    void hostMessagesArriveOnTheBusThread()
    {
        // This starts true and the callback overwrites it; the test needs it false, which means
        // the callback ran on a thread other than the test's.
        std::atomic<bool> onSenderThread{true};
        std::atomic<int> count{0};
        const std::thread::id sender = std::this_thread::get_id();
        const auto pair = VirtualBus::instance().addPortPair("Device", true, [&](const QByteArray &) {
            onSenderThread = std::this_thread::get_id() == sender;
            ++count;
        });
        OutDevice out(test::outputNamed("Device"));
        QVERIFY(out.open());
        out.send(test::message(1));
        // The callback runs asynchronously, so count and onSenderThread are read only after the
        // bus reports idle. False here means the bus did not drain within 5000 ms.
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
        QCOMPARE(count.load(), 1);
        QVERIFY(!onSenderThread);
    }

    void delayedMessagesKeepTheirOrderPerPair()
    {
        // No callback is given because this test only sends from the device toward the host.
        const auto pair = VirtualBus::instance().addPortPair("Device", true, nullptr);
        InDevice in(test::inputNamed("Device"));
        pair->sendToHost(test::message(0));             // no input open yet: dropped
        // Waiting lets the dropped message finish before the input opens; otherwise it could still
        // be in flight and arrive after open().
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
        QVERIFY(in.open());
        // Message 1 waits 60 ms and messages 2 and 3 wait less or not at all, yet the expected
        // order is 1, 2, 3: a delay holds back later messages on the same pair instead of letting
        // them overtake it.
        pair->sendToHost(test::message(1), 60);
        pair->sendToHost(test::message(2));             // queued behind the delayed one
        pair->sendToHost(test::message(3), 10);
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
        QCOMPARE(in.take(), test::message(1));
        QCOMPARE(in.take(), test::message(2));
        QCOMPARE(in.take(), test::message(3));
        // An empty take means nothing else arrived, including message 0, which was sent before the
        // input was open.
        QVERIFY(in.take().isEmpty());
        in.close();
    }

    void pairGoesWithItsLastHandleOrByName()
    {
        // This is A's only handle, so resetting it removes A. B's handle stays alive, so B has to
        // be removed by name.
        auto pair = VirtualBus::instance().addPortPair("A", false, nullptr);
        const auto other = VirtualBus::instance().addPortPair("B", true, nullptr);
        QCOMPARE(VirtualBus::instance().ports().size(), 2);
        QVERIFY(!VirtualBus::instance().ports().at(0).isUnmapped());
        pair.reset();
        QCOMPARE(VirtualBus::instance().ports().size(), 1);
        VirtualBus::instance().removePortPair("B");
        QVERIFY(VirtualBus::instance().ports().isEmpty());
        other->sendToHost(test::message(1));            // a removed pair's handle stays harmless
        // The bus must still reach idle after a send through the removed pair's handle.
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
    }

    void replacingANameLeavesTheNewPair()
    {
        // Adding a second pair under an existing name replaces the first, so the bus lists one
        // port for "Device".
        auto first = VirtualBus::instance().addPortPair("Device", true, nullptr);
        auto second = VirtualBus::instance().addPortPair("Device", false, nullptr);
        QCOMPARE(VirtualBus::instance().ports().size(), 1);
        QVERIFY(!VirtualBus::instance().ports().at(0).isUnmapped());
        // The replaced handle going away must not take the new pair with it.
        first.reset();
        QCOMPARE(VirtualBus::instance().ports().size(), 1);
        second.reset();
        QVERIFY(VirtualBus::instance().ports().isEmpty());
    }

    void deviceMayRemoveItselfFromItsCallback()
    {
        // The handle is kept for the whole test, so the port list can only become empty through
        // removal by name inside the callback.
        std::shared_ptr<VirtualPortPair> pair;
        std::atomic<int> calls{0};
        pair = VirtualBus::instance().addPortPair("Device", true, [&](const QByteArray &) {
            ++calls;
            // The removal runs inside the bus's own delivery of message 1; the bus must still go
            // idle and must not hand message 2 to the removed pair.
            VirtualBus::instance().removePortPair("Device");
        });
        OutDevice out(test::outputNamed("Device"));
        QVERIFY(out.open());
        out.send(test::message(1));
        out.send(test::message(2));                     // the pair is gone before this one is handed over
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
        // A single call shows that message 2 never reached the pair.
        QCOMPARE(calls.load(), 1);
        QVERIFY(VirtualBus::instance().ports().isEmpty());
    }

    void throwingDeviceDoesNotStopTheBus()
    {
        // This callback throws an int for every message it is handed.
        const auto bad = VirtualBus::instance().addPortPair("Bad", true, [](const QByteArray &) { throw 1; });
        // The test relies on this Echo pair sending back whatever it receives, as the check on
        // message 2 below shows.
        const auto echo = VirtualPeer::echo("Echo");
        OutDevice toBad(test::outputNamed("Bad"));
        OutDevice toEcho(test::outputNamed("Echo"));
        InDevice fromEcho(test::inputNamed("Echo"));
        QVERIFY(toBad.open() && toEcho.open() && fromEcho.open());
        // The throw in Bad's callback happens first; Echo answering afterwards shows that the bus
        // kept delivering past the exception.
        toBad.send(test::message(1));
        toEcho.send(test::message(2));
        QVERIFY(fromEcho.waitForMessage(5000));
        QCOMPARE(fromEcho.take(), test::message(2));
        fromEcho.close();
    }
};

QTEST_GUILESS_MAIN(TestVirtualBus)
#include "tst_virtualbus.moc"
