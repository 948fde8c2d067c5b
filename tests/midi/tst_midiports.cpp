// Input queue, port open/close over the virtual bus, and the port pair commands use.
#include "midi_helper.h"

#include "midi/AbstractInDevice.h"
#include "midi/DeviceHandler.h"
#include "midi/IMidiInHandler.h"
#include "midi/InDevice.h"
#include "midi/OutDevice.h"
#include "midi/backend/AlsaBackend.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualBus.h"
#include "midi/backend/VirtualPeer.h"

#include <QFile>
#include <QThread>
#include <QSignalSpy>
#include <QTest>

using namespace qel::vkpr::midi;

namespace {

// An input port without a backend: the queue alone.
class QueueOnlyInDevice : public AbstractInDevice
{
public:
    // open() and close() do nothing and isUnmapped() is true, so the tests can drive the inherited
    // queue through push() without any backend or bus.
    QueueOnlyInDevice() : AbstractInDevice(InDeviceInfo()) {}
    bool open() override { return true; }
    void close() override {}
    bool isUnmapped() override { return true; }
};

// Takes the message it is told about, as the discovery handler does from inside push().
class TakingHandler : public IMidiInHandler
{
public:
    explicit TakingHandler(AbstractInDevice &in) : in(in) {}
    // The callback takes the message at once, so it has left the queue before push() returns and a
    // later take() on the port finds nothing.
    void midiInCallback() override { taken.append(in.take()); }
    AbstractInDevice &in;
    QList<QByteArray> taken;
};

}

class TestMidiPorts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before every test function, so each test starts with the virtual bus in
    // use.
    void init() { test::useVirtualBus(); }
    // Called once after the last test, so the shared VirtualBus singleton is left cleared.
    void cleanupTestCase() { VirtualBus::instance().clear(); }

    // An empty push neither queues nor signals, messages leave take() in the order pushed, and
    // take() on an empty queue returns an empty array.
    void queueKeepsOrderAndIgnoresEmpty()
    {
        QueueOnlyInDevice in;
        // received fires once per accepted push: the count is 0 after the empty push and 2 after
        // the two real ones.
        QSignalSpy spy(&in, &AbstractInDevice::received);
        QVERIFY(in.take().isEmpty());
        in.push(QByteArray());
        QCOMPARE(spy.count(), 0);
        in.push(test::message(1));
        in.push(test::message(2));
        QCOMPARE(spy.count(), 2);
        // A zero timeout only reports whether a message is already waiting; here two are.
        QVERIFY(in.waitForMessage(0));
        QCOMPARE(in.take(), test::message(1));
        QCOMPARE(in.take(), test::message(2));
        QVERIFY(in.take().isEmpty());
        QVERIFY(!in.waitForMessage(0));

        // clear() drops message 3 unread.
        in.push(test::message(3));
        in.clear();
        QVERIFY(in.take().isEmpty());
    }

    // A handler set on the port runs inside push(), so its take() empties the queue; with the
    // handler removed, messages stay queued for the caller.
    void handlerTakesInsidePushAndCanBeRemoved()
    {
        QueueOnlyInDevice in;
        TakingHandler handler(in);
        in.setHandler(&handler);
        in.push(test::message(1));
        QCOMPARE(handler.taken, QList<QByteArray>{test::message(1)});
        QVERIFY(in.take().isEmpty());

        // A null handler detaches it, so message 2 skips the callback and handler.taken keeps one
        // entry.
        in.setHandler(nullptr);
        in.push(test::message(2));
        QCOMPARE(handler.taken.size(), 1);
        QCOMPARE(in.take(), test::message(2));
    }

    // Synth, created first, is listed at port 0 and mapped, and Keyboard at port 1 and unmapped; a
    // pair removed from the bus is missing from a later refresh.
    void enumerationFollowsTheBus()
    {
        const auto synth = VirtualPeer::synth("Synth");
        const auto keyboard = VirtualPeer::keyboard("Keyboard");
        InDeviceInfoList ins;
        ins.refresh();
        QCOMPARE(ins.size(), 2);
        QCOMPARE(ins.at(0).name(), QString("Synth"));
        QCOMPARE(ins.at(0).portNumber(), 0u);
        QVERIFY(!ins.at(0).isUnmapped());
        QCOMPARE(ins.at(1).portNumber(), 1u);
        QVERIFY(ins.at(1).isUnmapped());
        QCOMPARE(ins.at(1).descriptor().backend, QString("virtual"));

        // Synth's pair is removed before the output list refreshes, so only Keyboard remains.
        VirtualBus::instance().removePortPair("Synth");
        OutDeviceInfoList outs;
        outs.refresh();
        QCOMPARE(outs.size(), 1);
        QCOMPARE(outs.at(0).name(), QString("Keyboard"));
    }

    // Through an echo peer, what OutDevice sends returns to InDevice only while the input is open;
    // open() on an open port still succeeds.
    void openCloseAndReopen()
    {
        const auto echo = VirtualPeer::echo("Echo");
        InDevice in(test::inputNamed("Echo"));
        OutDevice out(test::outputNamed("Echo"));
        in.close();                                   // closing a closed port does nothing
        QVERIFY(in.open());
        QVERIFY(echo->portPair()->isInputOpen());
        QVERIFY(in.open());                           // reopens
        QVERIFY(in.isOpen());
        QVERIFY(out.open());
        QVERIFY(out.open());

        out.send(test::message(1));
        QVERIFY(in.waitForMessage(5000));
        QCOMPARE(in.take(), test::message(1));

        in.close();
        QVERIFY(!in.isOpen());
        QVERIFY(!echo->portPair()->isInputOpen());
        // With the input closed the echo still gets message 2, but its reply finds no input open.
        out.send(test::message(2));
        QVERIFY(echo->waitForReceived(2, 5000));
        // Waiting for the bus to go idle lets any reply be delivered first; otherwise the empty
        // take() could pass only because it ran too early.
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
        QVERIFY(in.take().isEmpty());                 // the echo found no open input

        QVERIFY(in.open());
        out.send(test::message(3));
        QVERIFY(in.waitForMessage(5000));
        QCOMPARE(in.take(), test::message(3));
        in.close();
        out.close();
        out.send(test::message(4));                   // nothing is sent on a closed port
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
        // Messages 1 to 3 reached the echo; a count of 3 after the idle wait shows message 4 never
        // left.
        QCOMPARE(echo->receivedCount(), 3);
    }

    // open() fails for a second device on a port already held, for a port whose pair was removed,
    // and for a default description.
    void openFailsOnMissingOrBusyPort()
    {
        const auto echo = VirtualPeer::echo("Echo");
        const InDeviceInfo info = test::inputNamed("Echo");
        InDevice first(info);
        InDevice second(info);
        QVERIFY(first.open());
        QVERIFY(!second.open());
        QVERIFY(!second.isOpen());
        first.close();

        VirtualBus::instance().removePortPair("Echo");
        // Once its pair is gone, first cannot reopen the port it held a moment ago.
        QVERIFY(!first.open());
        OutDevice out(test::outputNamed("Echo"));     // gone: a default description
        QVERIFY(!out.open());
        InDevice none{InDeviceInfo()};
        QVERIFY(!none.open());
    }

    // With no ports, send, take, clear and wait have no effect; once open on the echo, replies
    // arrive in order and stay queued until taken or cleared.
    void handlerSendsTakesAndClears()
    {
        const auto echo = VirtualPeer::echo("Echo");
        DeviceHandler handler;
        handler.send(test::message(9));               // no ports: nothing happens
        QVERIFY(handler.takeReceived().isEmpty());
        handler.clearReceived();
        QVERIFY(!handler.waitForReceived(0));

        QVERIFY(handler.open(test::inputNamed("Echo"), test::outputNamed("Echo")));
        QVERIFY(handler.isOpen());
        QCOMPARE(handler.inputInfo().name(), QString("Echo"));
        QSignalSpy spy(&handler, &DeviceHandler::received);
        handler.send(test::message(1));
        handler.send(test::message(2));
        QVERIFY(echo->waitForReceived(2, 5000));
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
        // Replies are forwarded through the event loop, so if both signals have not been counted
        // yet, spy.wait() runs the loop until another arrives.
        QVERIFY(spy.count() == 2 || spy.wait(5000));  // forwarded through the event loop
        QCOMPARE(handler.takeReceived(), test::message(1));
        QCOMPARE(handler.takeReceived(), test::message(2));
        QVERIFY(handler.takeReceived().isEmpty());

        handler.send(test::message(3));
        QVERIFY(handler.waitForReceived(5000));
        // Message 3's reply is waiting; clearReceived() drops it.
        handler.clearReceived();
        QVERIFY(handler.takeReceived().isEmpty());

        handler.close();
        QVERIFY(!handler.isOpen());
        QVERIFY(!echo->portPair()->isInputOpen());
        // A second close() is allowed; message 4 then goes nowhere and the echo's count stays 3.
        handler.close();
        handler.send(test::message(4));
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
        QCOMPARE(echo->receivedCount(), 3);
    }

    void handlerOpenFailureLeavesNothingOpen()
    {
        const auto echo = VirtualPeer::echo("Echo");
        DeviceHandler handler;
        // A default output description makes the whole open() fail, even though the input part was
        // valid.
        QVERIFY(!handler.open(test::inputNamed("Echo"), OutDeviceInfo()));
        QVERIFY(!handler.isOpen());
        QVERIFY(!echo->portPair()->isInputOpen());   // the input that did open was closed again
    }

    void handlerOpenedOnAnotherThread()
    {
        // The window's thread owns the handler and the communication thread opens its ports: Qt
        // warns when an object is made there with a parent in the window's thread.
        static QStringList warnings;
        // warnings is static so the capture-less lambda, which has to convert to a plain function
        // pointer, can reach it; clearing it drops messages from earlier runs.
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            warnings << text;
        });
        const auto echo = VirtualPeer::echo("Echo");
        DeviceHandler handler;
        bool opened = false;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            opened = handler.open(test::inputNamed("Echo"), test::outputNamed("Echo"));
            handler.send(test::message(1));
        }));
        thread->start();
        const bool joined = thread->wait(10000);
        // The previous handler is restored before any QVERIFY can return early, so a failure does
        // not leave the collector installed.
        qInstallMessageHandler(previous);
        QVERIFY(joined);
        QVERIFY(opened);
        QVERIFY(echo->waitForReceived(1, 5000));
        handler.close();
        // Any message captured while the other thread opened and sent fails the test, and the
        // texts are joined into the failure output.
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    void noPortsMeansNoKeyboard()
    {
        DeviceHandler handler;
        // No peer exists in this test, so nothing is found and the handler stays closed.
        QVERIFY(!handler.openKeyboardPorts());
        QVERIFY(!handler.isOpen());
    }

    void closeWhileMessagesStreamIn()
    {
        // The input thread may be delivering while close() holds the port's lock; neither may wait
        // for the other for ever, and nothing may arrive after close() returned.
        const auto echo = VirtualPeer::echo("Echo");
        DeviceHandler handler;
        // Twenty rounds of open, a burst of 50 messages and close give the race between delivery
        // and close() many chances; a hang or a leftover message fails the round.
        for (int round = 0; round < 20; ++round) {
            QVERIFY(handler.open(test::inputNamed("Echo"), test::outputNamed("Echo")));
            for (int i = 0; i < 50; ++i)
                echo->portPair()->sendToHost(test::message(i));
            handler.close();
            QVERIFY(handler.takeReceived().isEmpty());
        }
    }

    void alsaWithoutSequencerOffersNoPorts()
    {
        // The expectations below hold only without an ALSA sequencer device.
        if (QFile::exists("/dev/snd/seq"))
            QSKIP("this machine has a sequencer");
        AlsaBackend alsa;
        QVERIFY(alsa.inputs().isEmpty());
        QVERIFY(alsa.outputs().isEmpty());
        PortDescriptor port;
        port.backend = "alsa";
        port.address = "20:0";
        // The callback does nothing; the open is expected to fail before any message could reach
        // it.
        QVERIFY(!alsa.openInput(port, [](const QByteArray &) {}));
        QVERIFY(!alsa.openOutput(port));
    }

    void unplugWhileOpen()
    {
        auto echo = VirtualPeer::echo("Echo");
        DeviceHandler handler;
        QVERIFY(handler.open(test::inputNamed("Echo"), test::outputNamed("Echo")));
        // The peer is reset while the handler still has its ports open; send() must then neither
        // block nor bring a reply within 50 ms.
        echo.reset();                                 // the device goes away
        handler.send(test::message(1));
        QVERIFY(!handler.waitForReceived(50));
        handler.close();
    }
};

QTEST_GUILESS_MAIN(TestMidiPorts)
#include "tst_midiports.moc"
