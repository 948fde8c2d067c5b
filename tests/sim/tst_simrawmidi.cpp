// The simulator on the keyboard's end of a raw MIDI cable (a pseudo-terminal here), in-process and as ferro-sim.
#include "sim_helper.h"

#include "RawMidiKeyboardPort.h"

#include "common/PtyDevice.h"

#include <QtTest>


using namespace simtest;
using namespace qel::vkpr;

using testsupport::PtyDevice;


class SimRawMidiTest : public QObject
{
    Q_OBJECT

private slots:
    void answersThroughRealTimeBytes();
    void ferroSimKeepsMemoryInItsFolder();
};

void SimRawMidiTest::answersThroughRealTimeBytes()
{
    PtyDevice cable(PtyDevice::Mode::Raw);
    QVERIFY(!cable.path.isEmpty());
    // The keyboard is held by a shared_ptr so the port and the test both use it; the test reads
    // its summary after the exchange.
    auto kb = std::shared_ptr<sim::Keyboard>(sim::Keyboard::create("Ferro-A1"));
    sim::RawMidiKeyboardPort port(kb);
    QString error;
    // open reports its failure text through error, which becomes the failure message.
    QVERIFY2(port.open(cable.path, &error), qPrintable(error));

    // Clock and active-sensing bytes may sit anywhere, even inside a SysEx message.
    QByteArray bytes = ipr(0, 3, 0, 182, 0, 1);
    // The clock byte goes in first, after the message's first seven bytes; the active-sensing byte
    // then goes at index 0, which moves the clock byte to index 8.
    bytes.insert(7, char(0xF8));
    bytes.insert(0, char(0xFE));
    // The first write of 10 bytes holds both real-time bytes, and the rest follows separately, so
    // the port must join the message across reads while dropping those bytes.
    QVERIFY(cable.write(bytes.left(10)));
    QVERIFY(cable.write(bytes.mid(10)));
    // The expected IPS frame carries the 18 request bytes from offset 6 and then one zero byte.
    // Comparing it whole shows that neither inserted byte reached the reply.
    const QByteArray expected = frame(IPS, ipr(0, 3, 0, 182, 0, 1).mid(6, 18) + QByteArray(1, 0));
    QCOMPARE(cable.read(expected.size(), 5000), expected);
    // One IPR in and one IPS out: the split message counted as a single request.
    QCOMPARE(kb->summary(), (QStringList{"in:IPR", "out:IPS"}));
}

void SimRawMidiTest::ferroSimKeepsMemoryInItsFolder()
{
    // The test is skipped, not failed, when the simulator program is absent from the build folder.
    const QString program = QStringLiteral(VK_BUILD_DIR "/bin/ferro-sim");
    if (!QFile::exists(program))
        QSKIP("ferro-sim is not built");
    QTemporaryDir dir;
    PtyDevice cable(PtyDevice::Mode::Raw);
    QProcess sim;
    // The process gets the model, the pseudo-terminal path, the temporary folder for its memory, a
    // fault rule and a latency of 2.
    sim.start(program, {"--model", "Ferro-B1", "--rawmidi", cable.path, "--dir", dir.path(), "--fault", "rjc:SBS:2",
                        "--latency", "2"});
    QVERIFY(sim.waitForStarted(5000));

    // Writes msg and, when a reply is given, reads exactly that many bytes within 5000 ms and
    // compares them. With an empty reply only the write is checked.
    auto exchange = [&](const QByteArray &msg, const QByteArray &reply) {
        if (!cable.write(msg))
            return false;
        return reply.isEmpty() || cable.read(reply.size(), 5000) == reply;
    };
    // 250 bytes, sent below as blocks of 203 and 47.
    const QByteArray data = pattern(250, 9);
    QVERIFY(exchange(sys(167, 1, 7), {}));
    QVERIFY(exchange(sys(166, 45, 7), {}));
    QVERIFY(exchange(sys(168, 17, 14), {}));
    QVERIFY(exchange(sbs(3), scm(ACK, 45, 1, 17)));
    QVERIFY(exchange(hbs(45, 1, 17, data.left(203)), scm(ACK, 45, 1, 17)));
    QVERIFY(exchange(hbs(45, 1, 17, data.mid(203)), scm(ACK, 45, 1, 17)));
    QVERIFY(exchange(scm(ESS, 45, 1, 17), scm(ACK, 45, 1, 17)));
    QVERIFY(exchange(scm(EBS, 45, 1, 17), {}));
    // The fault given on the command line: the second SBS is refused.
    QVERIFY(exchange(sbs(3), scm(RJC, 45, 1, 17)));
    // The 250 at the end of the expected reply equals the length of data.
    QVERIFY(exchange(ipr(0, 3, 0, 175, 0, 1), frame(IPS, ipr(0, 3, 0, 175, 0, 1).mid(6, 18) + v32(250))));

    // Memory is checked only after the process has ended, so it is read back from the folder and
    // not from the running simulator.
    sim.terminate();
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 0);
    QVERIFY2(!sim.readAllStandardError().contains("violation"), "no protocol violation");

    // A fresh keyboard of the same model loads that folder. Area 45/17 must hold both blocks
    // joined in order, and the name checked below.
    auto kb = sim::Keyboard::create("Ferro-B1");
    QString error;
    QVERIFY2(kb->loadFrom(dir.path(), &error), qPrintable(error));
    QCOMPARE(kb->memory().area(45, 17).data, data);
    QCOMPARE(kb->memory().area(45, 17).name, QStringLiteral("REGIST 18"));
}

QTEST_GUILESS_MAIN(SimRawMidiTest)
#include "tst_simrawmidi.moc"
