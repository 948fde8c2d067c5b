// Keyboard discovery against device doubles on the virtual bus.
#include "midi_helper.h"

#include "app/KeyboardLock.h"
#include "app/Timing.h"
#include "midi/AbstractInDevice.h"
#include "midi/AbstractOutDevice.h"
#include "midi/DeviceHandler.h"
#include "midi/DeviceSearcher.h"
#include "midi/PortPairOrder.h"
#include "midi/backend/VirtualBus.h"
#include "midi/backend/VirtualPeer.h"

#include <QLoggingCategory>
#include <QTemporaryFile>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <unistd.h>

using namespace qel::vkpr;
using namespace qel::vkpr::midi;

namespace {

using Peers = QList<std::shared_ptr<VirtualPeer>>;

// The lock key of a device double that other programs reach too; unique to this run of the test, as
// the locks are the machine's.
QString sharedKey(const QString &name)
{
    return QStringLiteral("test-device:%1:%2").arg(QCoreApplication::applicationPid()).arg(name);
}

// One device double per "kind:name" entry (see searchOrder_data), in port order.
Peers makePeers(const QStringList &layout)
{
    Peers peers;
    for (const QString &entry : layout) {
        const QString kind = entry.section(QLatin1Char(':'), 0, 0);
        const QString name = entry.section(QLatin1Char(':'), 1);
        std::shared_ptr<VirtualPeer> peer;
        if (kind == QLatin1String("keyboard") || kind == QLatin1String("usbkeyboard") || kind == QLatin1String("held")
            || kind == QLatin1String("shared"))
            peer = VirtualPeer::keyboard(name);
        else if (kind == QLatin1String("garbage"))
            peer = VirtualPeer::garbage(name);
        else if (kind == QLatin1String("synth"))
            peer = VirtualPeer::synth(name);
        else
            peer = VirtualPeer::silent(name);
        if (kind == QLatin1String("usbkeyboard"))
            peer->portPair()->setUsbDevice(QStringLiteral("usb#vid_1209&pid_7d07#/devices/usb1/1-1"));
        if (kind == QLatin1String("split"))
            peer->portPair()->setOutputDevice(peer->portPair()->device() + 1000);
        if (kind == QLatin1String("held") || kind == QLatin1String("shared"))
            peer->portPair()->setDeviceKey(sharedKey(name));
        peers << peer;
    }
    return peers;
}

// Which of `peers` have their input open right now, by name.
QStringList openInputs(const Peers &peers)
{
    QStringList names;
    for (const auto &peer : peers)
        if (peer->portPair()->isInputOpen())
            names << peer->name();
    return names;
}

// Collects the discovery diagnostics (a logging category, off by default) while it lives, and checks
// that nothing went to standard output, which belongs to the command-line tool's results.
class DiagnosticCapture
{
public:
    DiagnosticCapture()
    {
        stdoutFile.open();
        std::fflush(stdout);
        savedStdout = dup(1);
        dup2(stdoutFile.handle(), 1);
        QLoggingCategory::setFilterRules(QStringLiteral("vaultkeeper.discovery.debug=true"));
        previous = qInstallMessageHandler(&DiagnosticCapture::collect);
    }
    ~DiagnosticCapture() { restore(); }
    // The diagnostics, one per line; empty when anything was written to standard output instead.
    QByteArray text()
    {
        restore();
        stdoutFile.seek(0);
        if (!stdoutFile.readAll().isEmpty())
            return "written to standard output\n";
        std::lock_guard<std::mutex> lock(mutex());
        return std::exchange(collected(), QByteArray());
    }

private:
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static QByteArray &collected()
    {
        static QByteArray text;
        return text;
    }
    static void collect(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (qstrcmp(context.category, "vaultkeeper.discovery") != 0)
            return;
        std::lock_guard<std::mutex> lock(mutex());
        collected() += message.toUtf8() + '\n';
    }
    void restore()
    {
        if (savedStdout < 0)
            return;
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        std::fflush(stdout);
        dup2(savedStdout, 1);
        ::close(savedStdout);
        savedStdout = -1;
    }
    QTemporaryFile stdoutFile;
    int savedStdout = -1;
    QtMessageHandler previous = nullptr;
};

// A pair whose opening can be made to fail, and whose output answers into the input at once.
class FakeIn : public AbstractInDevice
{
public:
    FakeIn() : AbstractInDevice(InDeviceInfo()) {}
    bool open() override
    {
        opened = canOpen;
        if (!early.isEmpty())
            push(early);                            // arrives before the searcher listens
        return canOpen;
    }
    void close() override { opened = false; ++closes; }
    bool isUnmapped() override { return true; }
    bool canOpen = true;
    bool opened = false;
    int closes = 0;
    QByteArray early;
};

class FakeOut : public AbstractOutDevice
{
public:
    explicit FakeOut(FakeIn &in) : AbstractOutDevice(OutDeviceInfo()), in(in) {}
    void send(const QByteArray &msg) override
    {
        sent.append(msg);
        if (answer)
            in.push(VirtualPeer::parameterReply(msg));
    }
    bool open() override { return canOpen; }
    void close() override { ++closes; }
    bool isUnmapped() override { return true; }
    FakeIn &in;
    bool canOpen = true;
    bool answer = true;
    int closes = 0;
    QList<QByteArray> sent;
};

}

class TestDeviceSearcher : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        test::useVirtualBus();
        etc::Timing::current().reset();
        etc::Timing::current().scale(0.1);            // 50 ms per pair where no answer is expected
    }
    void cleanup()
    {
        VirtualBus::instance().clear();
        etc::Timing::current().reset();
    }

    void probeMessageIsTheSystemParameterRequest()
    {
        QCOMPARE(DeviceSearcher::probeMessage().toHex(),
                 QByteArray("f07d19017f00" "00" "03" "0000" "0000000000000000" "3601" "0000" "0000" "f7"));
        QCOMPARE(DeviceSearcher::probeMessage().size(), 25);
    }

    void mappedPortsAloneAreNeverAsked()
    {
        const auto synth = VirtualPeer::synth("Synth");
        DeviceHandler handler;
        QVERIFY(!handler.openKeyboardPorts());
        QVERIFY(!handler.isOpen());
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
        QCOMPARE(synth->receivedCount(), 0);
    }

    void ownInputOfAnOutput_data()
    {
        QTest::addColumn<QString>("output");         // "client:port", or an address when there is no client
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<int>("own");
        QTest::newRow("same client and port") << "24:0" << QStringList{"20:0", "24:0"} << 1;
        QTest::newRow("four-port interface: same port number")
            << "20:2" << QStringList{"20:0", "20:1", "20:2", "20:3"} << 2;
        QTest::newRow("four-port interface: no input of that number")
            << "20:4" << QStringList{"20:0", "20:1", "20:2", "20:3"} << -1;
        QTest::newRow("one input of the client, another number") << "24:1" << QStringList{"20:0", "24:0"} << 1;
        QTest::newRow("other clients only") << "24:0" << QStringList{"20:0", "28:0"} << -1;
        QTest::newRow("no client numbers: the same address") << "/dev/midi1" << QStringList{"/dev/midi0", "/dev/midi1"} << 1;
    }

    void ownInputOfAnOutput()
    {
        QFETCH(QString, output);
        QFETCH(QStringList, inputs);
        QFETCH(int, own);
        auto port = [](const QString &text) {
            PortDescriptor d;
            d.backend = QStringLiteral("alsa");
            d.address = text;
            if (!text.startsWith(QLatin1Char('/'))) {
                d.client = text.section(QLatin1Char(':'), 0, 0).toInt();
                d.port = text.section(QLatin1Char(':'), 1).toInt();
            }
            return d;
        };
        QList<PortDescriptor> ins;
        for (const QString &in : inputs)
            ins << port(in);
        QCOMPARE(PortPairOrder::ownInput(port(output), ins), own);
    }

    // Each row builds the bus from a layout: "kind:name" per device, in port order. Kinds: silent,
    // keyboard, usbkeyboard (carries the keyboard's USB ids), garbage (a well-framed non-answer),
    // split (silent, its output on another device than its input), synth (not a candidate), shared
    // (a keyboard other programs reach too, free), held (the same, held by another program).
    void searchOrder_data()
    {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QList<int>>("questions");    // messages each device received, in layout order
        QTest::addColumn<QStringList>("held");        // what the handler names as held by another program
        QTest::newRow("keyboard behind three silent pairs: all asked at once, then the pair once more")
            << QStringList{"silent:A", "silent:B", "silent:C", "keyboard:K"} << "K" << QList<int>{1, 1, 1, 2} << QStringList{};
        QTest::newRow("keyboard with its USB ids behind three silent pairs")
            << QStringList{"silent:A", "silent:B", "silent:C", "usbkeyboard:K"} << "K" << QList<int>{0, 0, 0, 1}
            << QStringList{};
        QTest::newRow("keyboard alone: no second question")
            << QStringList{"keyboard:K"} << "K" << QList<int>{1} << QStringList{};
        QTest::newRow("keyboard behind a pair that answers garbage")
            << QStringList{"garbage:G", "keyboard:K"} << "K" << QList<int>{1, 2} << QStringList{};
        QTest::newRow("keyboard behind a pair of two devices")
            << QStringList{"split:X", "keyboard:K"} << "K" << QList<int>{1, 2} << QStringList{};
        QTest::newRow("two keyboards: the first to answer")
            << QStringList{"synth:S", "keyboard:K1", "keyboard:K2"} << "K1" << QList<int>{0, 2, 1} << QStringList{};
        QTest::newRow("two keyboards, the second with its USB ids")
            << QStringList{"keyboard:K1", "usbkeyboard:K2"} << "K2" << QList<int>{0, 1} << QStringList{};
        QTest::newRow("only silent and mapped ports")
            << QStringList{"synth:S", "silent:A", "split:X"} << "" << QList<int>{0, 1, 1} << QStringList{};
        QTest::newRow("no candidate at all") << QStringList{"synth:S"} << "" << QList<int>{0} << QStringList{};
        QTest::newRow("a keyboard other programs reach, free")
            << QStringList{"silent:A", "shared:K"} << "K" << QList<int>{1, 2} << QStringList{};
        QTest::newRow("the keyboard held by another program is not asked")
            << QStringList{"silent:A", "held:K"} << "" << QList<int>{1, 0} << QStringList{"K"};
        QTest::newRow("a held keyboard beside a free one")
            << QStringList{"held:K1", "keyboard:K2"} << "K2" << QList<int>{0, 1} << QStringList{"K1"};
    }

    void searchOrder()
    {
        QFETCH(QStringList, layout);
        QFETCH(QString, found);
        QFETCH(QList<int>, questions);
        QFETCH(QStringList, held);
        etc::Timing::current().probeMs = 200;          // the answer must come in time even on a busy machine
        const Peers peers = makePeers(layout);
        // The test plays the other program: its own lock objects, as a separate process has.
        std::vector<std::unique_ptr<etc::KeyboardLock>> otherProgram;
        for (const QString &entry : layout) {
            if (!entry.startsWith(QLatin1String("held:")))
                continue;
            otherProgram.push_back(std::make_unique<etc::KeyboardLock>(sharedKey(entry.section(QLatin1Char(':'), 1))));
            QVERIFY(otherProgram.back()->tryLock());
        }
        DeviceHandler handler;
        QCOMPARE(handler.openKeyboardPorts(), !found.isEmpty());
        QCOMPARE(handler.inputInfo().name(), found);
        QCOMPARE(handler.outputInfo().name(), found);
        QCOMPARE(handler.heldElsewhere(), held);
        QCOMPARE(handler.isInUseElsewhere(), found.isEmpty() && !held.isEmpty());
        handler.close();
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
        QList<int> seen;
        for (const auto &peer : peers) {
            seen << peer->receivedCount();
            for (const QByteArray &msg : peer->received())
                QCOMPARE(msg, DeviceSearcher::probeMessage());
            QVERIFY(!peer->portPair()->isInputOpen());  // search leaves nothing open
        }
        QCOMPARE(seen, questions);
    }

    void everyCandidateInputListensToEachQuestion()
    {
        // While a question waits, all candidate inputs are open; the mapped one and the one of a device
        // another program holds (what it receives answers that program) never are.
        Peers peers;
        QList<QStringList> asked;
        auto recordOpenInputs = [&peers, &asked](const QByteArray &) {
            asked.append(openInputs(peers));
            return QList<QByteArray>{};
        };
        peers << VirtualPeer::create("Silent", true, recordOpenInputs) << VirtualPeer::synth("Synth")
              << VirtualPeer::create("Busy", true, recordOpenInputs) << VirtualPeer::create("Other", true, recordOpenInputs);
        peers.at(2)->portPair()->setDeviceKey(sharedKey("Busy"));
        // The questions are seen as the bus delivers them: on a busy machine that can be late.
        etc::Timing::current().probeMs = 1000;
        etc::KeyboardLock otherProgram(sharedKey("Busy"));
        QVERIFY(otherProgram.tryLock());
        DeviceHandler handler;
        QVERIFY(!handler.openKeyboardPorts());
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
        const QStringList all{"Silent", "Other"};
        QCOMPARE(asked, (QList<QStringList>{all, all}));
        QCOMPARE(handler.heldElsewhere(), QStringList{"Busy"});
    }

    void lateAnswerToAnEarlierQuestionNamesNoPair()
    {
        // The device with the keyboard's ids is asked alone first and answers after its limit, while
        // the other (silent) one is being asked: the answer must not make a pair of the second question.
        const auto late = VirtualPeer::keyboard("Late", 80);   // limit is 50 ms
        late->portPair()->setUsbDevice(QStringLiteral("usb#vid_1209&pid_7d07#/devices/usb1/1-1"));
        const auto silent = VirtualPeer::silent("Silent");
        DeviceHandler handler;
        QVERIFY(!handler.openKeyboardPorts());
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
        QVERIFY(late->receivedCount() >= 1);
        QVERIFY(silent->receivedCount() >= 1);
    }

    void theKeyboardsLockIsHeldWhileOpenAndOnlyThen()
    {
        etc::Timing::current().probeMs = 200;
        const Peers peers = makePeers({"silent:Other", "shared:K"});
        peers.first()->portPair()->setDeviceKey(sharedKey("Other"));
        etc::KeyboardLock keyboard(sharedKey("K"));
        etc::KeyboardLock other(sharedKey("Other"));
        DeviceHandler handler;
        QVERIFY(handler.openKeyboardPorts());
        QCOMPARE(handler.inputInfo().name(), QString("K"));
        QVERIFY(!keyboard.tryLock());
        QVERIFY(other.tryLock());                       // what the search did not keep, it let go
        handler.close();
        QVERIFY(keyboard.tryLock());

        // Opened by name, a held pair is refused and named; nothing is sent to it.
        DeviceHandler second;
        QVERIFY(!second.open(test::inputNamed("K"), test::outputNamed("K")));
        QVERIFY(second.isInUseElsewhere());
        QCOMPARE(second.heldElsewhere(), QStringList{"K"});
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
        QCOMPARE(peers.last()->receivedCount(), 2);     // the first search's question and its confirmation
    }

    void answerTime_data()
    {
        QTest::addColumn<int>("replyMs");
        QTest::addColumn<bool>("found");
        QTest::newRow("400 ms: found") << 400 << true;
        QTest::newRow("600 ms: not found") << 600 << false;
    }

    void answerTime()
    {
        QFETCH(int, replyMs);
        QFETCH(bool, found);
        etc::Timing::current().reset();                // the real 500 ms limit
        const auto keyboard = VirtualPeer::keyboard("Keyboard", replyMs);
        DeviceHandler handler;
        QCOMPARE(handler.openKeyboardPorts(), found);
        QCOMPARE(keyboard->receivedCount(), 1);
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
        QVERIFY(handler.takeReceived().isEmpty());      // a late answer is delivered to nobody
    }

    void stopEndsTheSearchAtOnce()
    {
        etc::Timing::current().reset();                // 500 ms per question: far longer than the test waits
        Peers peers;
        for (const char *name : {"A", "B", "C", "D"})
            peers << VirtualPeer::silent(name);
        // A carries the keyboard's ids, so it is asked alone before the others.
        peers.first()->portPair()->setUsbDevice(QStringLiteral("usb#vid_1209&pid_7d07#/devices/usb1/1-1"));
        DeviceHandler handler;
        std::atomic<bool> stop{false};
        std::atomic<bool> result{true};
        std::thread searching([&] { result = handler.openKeyboardPorts(&stop); });
        QVERIFY(peers.first()->waitForReceived(1, 5000));
        stop = true;
        handler.wakeSearch();
        searching.join();
        QVERIFY(!result);
        QVERIFY(!handler.isOpen());
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
        int asked = 0;
        for (const auto &peer : peers) {
            asked += peer->receivedCount();
            QVERIFY(!peer->portPair()->isInputOpen());
        }
        QCOMPARE(asked, 1);                             // nothing asked after the stop
    }

    void answerOnAnotherPairsInputCounts()
    {
        // Only the answer decides, not the names: a device whose reply comes in on another input.
        etc::Timing::current().probeMs = 200;
        const auto input = VirtualPeer::silent("Input side");
        const auto output = VirtualPeer::create("Output side", true, [&input](const QByteArray &msg) {
            input->portPair()->sendToHost(VirtualPeer::parameterReply(msg));
            return QList<QByteArray>{};
        });
        DeviceHandler handler;
        QVERIFY(handler.openKeyboardPorts());
        QCOMPARE(handler.inputInfo().name(), QString("Input side"));
        QCOMPARE(handler.outputInfo().name(), QString("Output side"));
    }

    void malformedReplyIsReportedAndDoesNotEndTheWait()
    {
        etc::Timing::current().reset();                 // 500 ms: the good answer comes 100 ms after the bad one
        std::shared_ptr<VirtualPeer> device;
        device = VirtualPeer::create("Device", true, [&device](const QByteArray &msg) {
            device->portPair()->sendToHost(QByteArray::fromHex("f07d19017f0a00030000f7"));
            device->portPair()->sendToHost(VirtualPeer::parameterReply(msg), 100);
            return QList<QByteArray>{};
        });
        DiagnosticCapture capture;
        DeviceHandler handler;
        const bool found = handler.openKeyboardPorts();
        const QByteArray out = capture.text();
        QVERIFY(found);
        QCOMPARE(handler.inputInfo().name(), QString("Device"));
        QCOMPARE(out, QByteArray("error at DeviceSearcher::midiInCallback\n"));
    }

    void onlyMalformedRepliesFindNothing()
    {
        const auto garbage = VirtualPeer::garbage("Garbage");
        const auto noise = VirtualPeer::garbage("Noise", true, QByteArray::fromHex("f0010203"));
        DiagnosticCapture capture;
        DeviceHandler handler;
        QVERIFY(!handler.openKeyboardPorts());
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
        const QByteArray out = capture.text();
        QVERIFY(out.startsWith("error at DeviceSearcher::midiInCallback\n"));
        QCOMPARE(out.count("error at DeviceSearcher::midiInCallback\n"), out.count('\n'));
    }

    void probeClosesBothPortsWhateverHappens_data()
    {
        QTest::addColumn<bool>("inOpens");
        QTest::addColumn<bool>("outOpens");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QByteArray>("early");
        const QByteArray none;
        const QByteArray ack = QByteArray::fromHex("f07d19017f0a00030000f7");
        QTest::newRow("answer while sending") << true << true << true << true << 1 << none;
        QTest::newRow("no answer") << true << true << false << false << 1 << none;
        QTest::newRow("input fails") << false << true << true << false << 0 << none;
        QTest::newRow("output fails") << true << false << true << false << 0 << none;
        QTest::newRow("answer behind an earlier message") << true << true << true << true << 1 << ack;
    }

    void probeClosesBothPortsWhateverHappens()
    {
        QFETCH(bool, inOpens);
        QFETCH(bool, outOpens);
        QFETCH(bool, answers);
        QFETCH(bool, expected);
        QFETCH(int, sent);
        QFETCH(QByteArray, early);
        FakeIn in;
        in.early = early;
        FakeOut out(in);
        in.canOpen = inOpens;
        out.canOpen = outOpens;
        out.answer = answers;
        DeviceSearcher searcher;
        DiagnosticCapture capture;
        QCOMPARE(searcher.probe(in, out), expected);
        QCOMPARE(capture.text().isEmpty(), early.isEmpty() || !inOpens);
        QCOMPARE(out.sent.size(), sent);
        QVERIFY(!in.opened);
        QVERIFY(in.closes >= 1);
        QVERIFY(out.closes >= 1);
        in.push(VirtualPeer::parameterReply(DeviceSearcher::probeMessage()));
        QVERIFY(!in.take().isEmpty());                  // the searcher is no longer the handler
    }
};

QTEST_GUILESS_MAIN(TestDeviceSearcher)
#include "tst_devicesearcher.moc"
