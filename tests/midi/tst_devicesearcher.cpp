// Keyboard discovery against device doubles on the virtual bus.
#include "midi_helper.h"

#include "app/Timing.h"
#include "midi/AbstractInDevice.h"
#include "midi/AbstractOutDevice.h"
#include "midi/DeviceHandler.h"
#include "midi/DeviceSearcher.h"
#include "midi/backend/VirtualBus.h"
#include "midi/backend/VirtualPeer.h"

#include <QLoggingCategory>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <mutex>
#include <utility>
#include <unistd.h>

using namespace qel::vkpr;
using namespace qel::vkpr::midi;

namespace {

using Peers = QList<std::shared_ptr<VirtualPeer>>;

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

    void firstAnsweringPairWinsInListOrder()
    {
        etc::Timing::current().probeMs = 200;          // the answer must come in time even on a busy machine
        // Outputs are the outer loop, inputs the inner one; the input open at each question tells the order.
        Peers peers;
        QList<QStringList> asked;
        auto recordOpenInputs = [&peers, &asked](const QByteArray &) {
            asked.append(openInputs(peers));
            return QList<QByteArray>{};
        };
        peers << VirtualPeer::create("Silent", true, recordOpenInputs)
              << VirtualPeer::synth("Synth")
              << VirtualPeer::keyboard("Keyboard")
              << VirtualPeer::keyboard("Second keyboard");
        InDeviceInfoList ins;
        OutDeviceInfoList outs;
        ins.refresh();
        outs.refresh();
        DeviceSearcher searcher;
        const InDeviceInfo *in = nullptr;
        const OutDeviceInfo *out = nullptr;
        QVERIFY(searcher.search(ins, outs, &in, &out));
        QVERIFY(in && out);
        QCOMPARE(in->name(), QString("Keyboard"));
        QCOMPARE(out->name(), QString("Keyboard"));
        QCOMPARE(in, &ins.at(2));                      // points into the list it was given

        QVERIFY(VirtualBus::instance().waitUntilIdle(5000));
        // Inside the probes the callback ran on the bus thread while this thread waited, so `asked` is settled.
        QCOMPARE(asked, (QList<QStringList>{{"Silent"}, {"Keyboard"}, {"Second keyboard"}}));
        QCOMPARE(peers[1]->receivedCount(), 0);        // mapped: never asked
        QCOMPARE(peers[2]->receivedCount(), 2);        // with the silent input, then with its own
        QCOMPARE(peers[3]->receivedCount(), 0);        // not tried once the keyboard answered
        for (const auto &peer : peers)
            QVERIFY(!peer->portPair()->isInputOpen()); // search leaves nothing open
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

    void lateReplyIsIgnored()
    {
        const auto late = VirtualPeer::keyboard("Late", 200);   // limit is 50 ms
        DeviceHandler handler;
        QVERIFY(!handler.openKeyboardPorts());
        QVERIFY(late->waitForReceived(1, 5000));
        QVERIFY(VirtualBus::instance().waitUntilIdle(5000)); // the reply is delivered to nobody
        QVERIFY(!late->portPair()->isInputOpen());
        QVERIFY(handler.takeReceived().isEmpty());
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

    void callbackOutsideAProbeIsHarmless()
    {
        DeviceSearcher searcher;
        searcher.midiInCallback();
    }
};

QTEST_GUILESS_MAIN(TestDeviceSearcher)
#include "tst_devicesearcher.moc"
