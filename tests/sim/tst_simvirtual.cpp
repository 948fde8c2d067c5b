// The simulated keyboard on the in-process virtual bus, found and spoken to by the program's own port code.
#include "sim_helper.h"

#include "VirtualKeyboard.h"
#include "midi/DeviceHandler.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualBackend.h"
#include "midi/backend/VirtualBus.h"

#include <QtTest>

using namespace simtest;
using namespace qel::vkpr;

// Every case uses the process-wide virtual bus. init and cleanup run around each case, so ports
// added by one case are gone before the next.
class SimVirtualTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Empties the singleton bus, so ports from an earlier case do not remain.
        midi::VirtualBus::instance().clear();
        // With the virtual backend current, DeviceHandler finds its ports on the virtual bus.
        midi::MidiBackend::setCurrent(std::make_shared<midi::VirtualBackend>());
    }
    // No backend stays set once a case has finished.
    void cleanup() { midi::MidiBackend::setCurrent(nullptr); }
    void discoveredAndAnswering();
    void unplugAndPlugAgain();
    void repliesComeAfterTheLatency();
};

void SimVirtualTest::discoveredAndAnswering()
{
    // A non-keyboard port pair is added first and ignores all data sent to it. openKeyboardPorts
    // must still pick the simulated keyboard's port, as the name check below shows.
    const auto synth = midi::VirtualBus::instance().addPortPair("Soft Synth", false, [](const QByteArray &) {});
    QString error;
    auto vk = sim::VirtualKeyboard::create("Ferro-B2", sim::VirtualKeyboard::DefaultPortName, &error);
    QVERIFY2(vk, qPrintable(error));
    // An unknown model gives no keyboard and an error that names the model.
    QVERIFY(!sim::VirtualKeyboard::create("Ferro-Z9", "other", &error));
    QVERIFY(error.contains("Ferro-Z9"));

    midi::DeviceHandler handler;
    QVERIFY(handler.openKeyboardPorts());
    QCOMPARE(handler.inputInfo().name(), QString(sim::VirtualKeyboard::DefaultPortName));

    // Clearing drops whatever arrived while the ports were opened, so takeReceived returns only
    // the reply to the identifier request.
    handler.clearReceived();
    handler.send(ipr(0, 3, 0, 2, 0, 8));
    QVERIFY(handler.waitForReceived(5000));
    const QByteArray reply = handler.takeReceived();
    QString identifier;
    // values splits the reply from offset 7. Each nonzero value is taken as one UTF-16 code unit
    // and zeros are skipped, so padding never reaches the identifier.
    for (quint32 c : values(reply, 7))
        if (c)
            identifier.append(QChar(char16_t(c)));
    QCOMPARE(identifier, QStringLiteral("VK7-2-2"));
    // The discovery question and the identifier request, each answered.
    QCOMPARE(vk->keyboard().summary(), (QStringList{"in:IPR", "out:IPS", "in:IPR", "out:IPS"}));
    QVERIFY(vk->keyboard().violations().isEmpty());
}

void SimVirtualTest::unplugAndPlugAgain()
{
    auto vk = sim::VirtualKeyboard::create("Ferro-A1", "Unplug Test");
    QVERIFY(vk);
    // Names of the ports currently on the virtual bus.
    auto portNames = [] {
        QStringList names;
        for (const midi::PortDescriptor &p : midi::VirtualBus::instance().ports())
            names << p.name;
        return names;
    };
    QVERIFY(portNames().contains("Unplug Test"));
    // Unplugging removes the port from the bus, and a send to that name then fails.
    vk->unplug();
    QVERIFY(!portNames().contains("Unplug Test"));
    QVERIFY(!midi::VirtualBus::instance().sendToDevice("Unplug Test", ipr(0, 3, 0, 182, 0, 1)));
    // Once it is plugged back in, a new handler finds the port again and gets the full 41-byte
    // reply.
    vk->plug();

    midi::DeviceHandler handler;
    QVERIFY(handler.openKeyboardPorts());
    handler.send(ipr(0, 3, 0, 0, 0, 16));
    QVERIFY(handler.waitForReceived(5000));
    QCOMPARE(handler.takeReceived().size(), 41);
}

void SimVirtualTest::repliesComeAfterTheLatency()
{
    auto vk = sim::VirtualKeyboard::create("Ferro-B1");
    QVERIFY(vk);
    midi::DeviceHandler handler;
    QVERIFY(handler.openKeyboardPorts());
    // The latency is set after opening, so discovery runs without delay. Clearing the transcript
    // then leaves only the timed request and its reply, hence a size of 2.
    vk->keyboard().setLatencyMs(40);
    vk->keyboard().clearTranscript();
    QElapsedTimer clock;
    clock.start();
    handler.send(ipr(0, 3, 0, 0, 0, 16));
    QVERIFY(handler.waitForReceived(5000));
    // The reply cannot arrive before 40 ms of wall time have passed.
    QVERIFY(clock.elapsed() >= 40);
    QCOMPARE(handler.takeReceived().size(), 41);
    const auto transcript = vk->keyboard().transcript();
    QCOMPARE(transcript.size(), 2);
    QVERIFY(transcript.at(1).ms - transcript.at(0).ms >= 40);   // the reply's time on the wire
}

QTEST_GUILESS_MAIN(SimVirtualTest)
#include "tst_simvirtual.moc"
