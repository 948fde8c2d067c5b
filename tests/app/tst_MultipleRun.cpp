// Single instance: the lock in-process, and two real copies of the window program.
#include "app/MultipleRunDetector.h"
#include "fresh_home_helper.h"

#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QtTest>

#include <memory>

using qel::vkpr::etc::MultipleRunDetector;

namespace {
// The process id recorded in the lock file, 0 when there is none.
qint64 lockOwner()
{
    // getLockInfo returns false when there is no lock file or its contents cannot be read, which
    // lockOwner turns into 0.
    QLockFile probe(MultipleRunDetector::lockFilePath());
    qint64 pid = 0;
    QString host, app;
    return probe.getLockInfo(&pid, &host, &app) ? pid : 0;
}

// One run of the built program as a child process; the destructor kills it if still running, so a
// failed check does not leave a copy holding the lock.
struct Program
{
    QProcess process;
    explicit Program(bool autoCloseBox = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();  // the fresh home
        // The offscreen platform lets the window program run without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Only the copy expected to be refused gets this variable, since that copy must exit by
        // itself within the test's wait.
        if (autoCloseBox)
            env.insert(QStringLiteral("VK_TEST_AUTOCLOSE_BOX"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        process.setProgram(QStringLiteral(VK_BUILD_DIR "/bin/vaultkeeper"));
    }
    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
    bool startAndTakeLock()
    {
        process.start();
        // Success means the process started and, within 30 seconds, the lock file names its own
        // pid, not merely that it is running.
        return process.waitForStarted(10000)
               && QTest::qWaitFor([this] { return lockOwner() == process.processId(); }, 30000);
    }
};
}

class TestMultipleRun : public QObject
{
    Q_OBJECT
public:
    explicit TestMultipleRun(const FreshHome &home) : home(home) {}

private:
    const FreshHome &home;

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(VK_BUILD_DIR "/bin/vaultkeeper"), "build the vaultkeeper target first");
    }

    void lockLivesInTheRuntimeFolder()
    {
        // The lock file is a fixed name inside the fresh home's runtime folder.
        QCOMPARE(MultipleRunDetector::lockFilePath(),
                 home.runtimeDir() + QStringLiteral("/Orven_Qel_Vault_Keeper_6.0_MultipleRunDetector.lock"));
    }

    void secondDetectorRefusedUntilFirstIsGone()
    {
        // first is on the heap so reset() can end it partway through.
        auto first = std::make_unique<MultipleRunDetector>();
        QVERIFY(!first->isAlreadyRunning());
        {
            const MultipleRunDetector second;
            // A second detector in the same process is still refused, so detection goes by the
            // lock file and not by which process asks.
            QVERIFY(second.isAlreadyRunning());
        }
        // Destroying the refused detector must leave the holder's lock file in place.
        QCOMPARE(lockOwner(), QCoreApplication::applicationPid());
        first.reset();
        // Destroying the holder removes the file, so a third detector finds nothing.
        QVERIFY(!QFileInfo::exists(MultipleRunDetector::lockFilePath()));
        const MultipleRunDetector third;
        QVERIFY(!third.isAlreadyRunning());
    }

    void secondCopyIsRefusedAndFirstRunsOn()
    {
        Program first;
        QVERIFY(first.startAndTakeLock());

        Program second(true);
        // Started directly, not with startAndTakeLock, because this copy should exit instead of
        // taking the lock.
        second.process.start();
        QVERIFY(second.process.waitForFinished(30000));
        QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process.exitCode(), 255);  // main returned -1
        // The refusal message must appear on standard output exactly as shown.
        QCOMPARE(QString::fromLocal8Bit(second.process.readAllStandardOutput()),
                 QStringLiteral("ORVEN Vault Keeper Error\nAlready Running\n"));

        QCOMPARE(first.process.state(), QProcess::Running);
        // The refused copy must not have disturbed the first copy or its lock file.
        QCOMPARE(lockOwner(), first.process.processId());
    }

    void lockOfACrashedCopyDoesNotBlock()
    {
        {
            Program crashed;
            QVERIFY(crashed.startAndTakeLock());
            crashed.process.kill();  // SIGKILL: no clean-up, the lock file stays behind
            QVERIFY(crashed.process.waitForFinished(10000));
        }
        QVERIFY(QFileInfo::exists(MultipleRunDetector::lockFilePath()));
        // The stale file still records a pid, yet the next copy must start and take the lock from
        // it.
        QVERIFY(lockOwner() != 0);

        Program next;
        QVERIFY(next.startAndTakeLock());
        QCOMPARE(next.process.state(), QProcess::Running);
    }
};

VK_FRESH_HOME_MAIN(TestMultipleRun)
#include "tst_MultipleRun.moc"
