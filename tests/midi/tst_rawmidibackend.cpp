// The raw MIDI file backend over a pseudo-terminal standing in for the keyboard's end of the cable.
#include "app/Timing.h"
#include "midi/DeviceHandler.h"
#include "midi/InDevice.h"
#include "midi/OutDevice.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/RawMidiBackend.h"
#include "midi/backend/VirtualPeer.h"

#include "common/PtyDevice.h"

#include <QTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

using namespace qel::vkpr;
using namespace qel::vkpr::midi;

using testsupport::PtyDevice;

class TestRawMidiBackend : public QObject
{
    Q_OBJECT

private slots:
    // Each test installs its own backend; setting it back to null keeps one test's pseudo-terminal
    // backend out of the next.
    void cleanup() { MidiBackend::setCurrent(nullptr); }

    void bytesFlowBothWaysAndAreFramed()
    {
        PtyDevice device;
        QVERIFY(!device.path.isEmpty());
        // A raw backend over one device path offers one input, reported as unmapped.
        auto backend = std::make_shared<RawMidiBackend>(device.path);
        QCOMPARE(backend->inputs().size(), 1);
        QVERIFY(backend->inputs().first().isUnmapped());
        MidiBackend::setCurrent(backend);

        InDeviceInfoList ins;
        OutDeviceInfoList outs;
        ins.refresh();
        outs.refresh();
        DeviceHandler handler;
        QVERIFY(handler.open(ins.at(0), outs.at(0)));

        // 0x0D and 0x0A pass untouched: the terminal is in raw mode.
        QByteArray big(250, 0x0D);
        big[0] = char(0xF0);
        big[1] = 0x0A;
        big[249] = char(0xF7);
        // The 250-byte SysEx goes out unchanged and is compared in hex, so a failure shows which
        // bytes differ.
        handler.send(big);
        QCOMPARE(device.read(big.size(), 5000).toHex(), big.toHex());

        // Real-time bytes, a stray start and noise around two messages.
        QVERIFY(device.write(QByteArray::fromHex("f8f07d01f0") + big.mid(0, 100) + QByteArray::fromHex("fe")
                             + big.mid(100) + QByteArray::fromHex("90403ff07d0203f7")));
        // The first F0 start is cut off by the second and dropped; the long message stays whole
        // despite the FE inside it, the bytes between messages are discarded, and the two SysEx
        // messages arrive in order.
        QVERIFY(handler.waitForReceived(5000));
        QCOMPARE(handler.takeReceived().toHex(), big.toHex());
        QVERIFY(handler.waitForReceived(5000));
        QCOMPARE(handler.takeReceived(), QByteArray::fromHex("f07d0203f7"));
        QVERIFY(handler.takeReceived().isEmpty());
        handler.close();
    }

    void discoveryFindsTheNamedDevice()
    {
        PtyDevice device;
        QVERIFY(!device.path.isEmpty());
        // "raw:" followed by a path makes create() return a raw backend; timing is reset because
        // another test scales it down.
        MidiBackend::setCurrent(MidiBackend::create("raw:" + device.path));
        etc::Timing::current().reset();
        QByteArray written;
        // Plays the keyboard: answers the question it reads from the cable.
        std::thread keyboard([&] {
            const QByteArray request = device.read(25, 5000);
            written = request;
            device.write(VirtualPeer::parameterReply(request));
        });
        DeviceHandler handler;
        const bool found = handler.openKeyboardPorts();
        // Joined before the checks, so written is complete; the thread's read gives up after 5 s
        // if no request comes.
        keyboard.join();
        QVERIFY(found);
        QCOMPARE(written.size(), 25);
        QVERIFY(handler.isOpen());
        handler.close();
    }

    void oneHandlerPerDevice()
    {
        PtyDevice device;
        QVERIFY(!device.path.isEmpty());
        MidiBackend::setCurrent(std::make_shared<RawMidiBackend>(device.path));
        InDeviceInfoList ins;
        OutDeviceInfoList outs;
        ins.refresh();
        outs.refresh();
        DeviceHandler first;
        DeviceHandler second;
        QVERIFY(first.open(ins.at(0), outs.at(0)));
        QVERIFY(!first.isInUseElsewhere());
        // The device is already held by first, so second fails and reports isInUseElsewhere()
        // until first closes.
        QVERIFY(!second.open(ins.at(0), outs.at(0)));
        QVERIFY(second.isInUseElsewhere());
        QVERIFY(!second.isOpen());
        first.close();
        QVERIFY(second.open(ins.at(0), outs.at(0)));
        QVERIFY(!second.isInUseElsewhere());
        second.close();
    }

    void missingDeviceCannotBeOpened()
    {
        MidiBackend::setCurrent(MidiBackend::create("raw:/nonexistent/midi"));
        // Timing is scaled to 0.1 so discovery on the missing path gives up sooner, then reset for
        // later tests.
        etc::Timing::current().scale(0.1);
        DeviceHandler handler;
        QVERIFY(!handler.openKeyboardPorts());
        etc::Timing::current().reset();
        // create() returns null for "raw:" with no path and for an unknown prefix.
        QVERIFY(!MidiBackend::create("raw:"));
        QVERIFY(!MidiBackend::create("nonsense"));
    }
};

QTEST_GUILESS_MAIN(TestRawMidiBackend)
#include "tst_rawmidibackend.moc"
