// The simulator on the keyboard's end of a raw MIDI cable (a pseudo-terminal here), in-process and as ferro-sim.
#include "sim_helper.h"

#include "RawMidiKeyboardPort.h"

#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

using namespace simtest;
using namespace qel::vkpr;

namespace {

// The computer's side of the cable: the pty master.
class Cable
{
public:
    Cable()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) {
            path = QString::fromLocal8Bit(ptsname(master));
            termios tio{};
            if (tcgetattr(master, &tio) == 0) {
                cfmakeraw(&tio);
                tcsetattr(master, TCSANOW, &tio);
            }
        }
    }
    ~Cable()
    {
        if (master >= 0)
            ::close(master);
    }
    bool write(const QByteArray &bytes) { return ::write(master, bytes.constData(), size_t(bytes.size())) == bytes.size(); }
    // Bytes until `count` came or timeoutMs passed.
    QByteArray read(int count, int timeoutMs)
    {
        QByteArray got;
        QDeadlineTimer deadline(timeoutMs);
        while (got.size() < count && !deadline.hasExpired()) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, int(deadline.remainingTime())) <= 0)
                break;
            char buffer[512];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, int(n));
        }
        return got;
    }
    int master = -1;
    QString path;
};

}

class SimRawMidiTest : public QObject
{
    Q_OBJECT

private slots:
    void answersThroughRealTimeBytes();
    void ferroSimKeepsMemoryInItsFolder();
};

void SimRawMidiTest::answersThroughRealTimeBytes()
{
    Cable cable;
    QVERIFY(!cable.path.isEmpty());
    auto kb = std::shared_ptr<sim::Keyboard>(sim::Keyboard::create("Ferro-A1"));
    sim::RawMidiKeyboardPort port(kb);
    QString error;
    QVERIFY2(port.open(cable.path, &error), qPrintable(error));

    // Clock and active-sensing bytes may sit anywhere, even inside a SysEx message.
    QByteArray bytes = ipr(0, 3, 0, 182, 0, 1);
    bytes.insert(7, char(0xF8));
    bytes.insert(0, char(0xFE));
    QVERIFY(cable.write(bytes.left(10)));
    QVERIFY(cable.write(bytes.mid(10)));
    const QByteArray expected = frame(IPS, ipr(0, 3, 0, 182, 0, 1).mid(6, 18) + QByteArray(1, 0));
    QCOMPARE(cable.read(expected.size(), 5000), expected);
    QCOMPARE(kb->summary(), (QStringList{"in:IPR", "out:IPS"}));
}

void SimRawMidiTest::ferroSimKeepsMemoryInItsFolder()
{
    const QString program = QStringLiteral(VK_BUILD_DIR "/bin/ferro-sim");
    if (!QFile::exists(program))
        QSKIP("ferro-sim is not built");
    QTemporaryDir dir;
    Cable cable;
    QProcess sim;
    sim.start(program, {"--model", "Ferro-B1", "--rawmidi", cable.path, "--dir", dir.path(), "--fault", "rjc:SBS:2"});
    QVERIFY(sim.waitForStarted(5000));

    auto exchange = [&](const QByteArray &msg, const QByteArray &reply) {
        if (!cable.write(msg))
            return false;
        return reply.isEmpty() || cable.read(reply.size(), 5000) == reply;
    };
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
    QVERIFY(exchange(ipr(0, 3, 0, 175, 0, 1), frame(IPS, ipr(0, 3, 0, 175, 0, 1).mid(6, 18) + v32(250))));

    sim.terminate();
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 0);
    QVERIFY2(!sim.readAllStandardError().contains("violation"), "no protocol violation");

    auto kb = sim::Keyboard::create("Ferro-B1");
    QString error;
    QVERIFY2(kb->loadFrom(dir.path(), &error), qPrintable(error));
    QCOMPARE(kb->memory().area(45, 17).data, data);
    QCOMPARE(kb->memory().area(45, 17).name, QStringLiteral("REGIST 18"));
}

QTEST_GUILESS_MAIN(SimRawMidiTest)
#include "tst_simrawmidi.moc"
