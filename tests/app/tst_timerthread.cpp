// TimerThread: periodic timeouts from its own thread, none before the clock starts.
#include "app/TimerThread.h"

#include <QSignalSpy>
#include <QTest>

using qel::vkpr::etc::TimerThread;

class TestTimerThread : public QObject
{
    Q_OBJECT

private slots:
    void emitsOnlyAfterClockStarts()
    {
        TimerThread timer;
        timer.setIntervalMs(5);
        QSignalSpy spy(&timer, &TimerThread::timeout);
        // start() runs the thread; with the clock not yet started, no timeout may arrive within
        // 100 ms.
        timer.start();
        // Without a started clock the loop only idles.
        QVERIFY(!spy.wait(100));
        timer.startClock();
        QVERIFY(spy.wait(2000));
        // At least three timeouts show the timer repeats instead of firing once.
        QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 3, 2000);
        // quit and wait stop the thread before the TimerThread object is destroyed at the end of
        // the scope.
        timer.quit();
        QVERIFY(timer.wait(2000));
    }

    void timeoutArrivesOnTheTimerThread()
    {
        TimerThread timer;
        timer.setIntervalMs(1);
        QThread *seen = nullptr;
        QObject context;
        // DirectConnection runs the lambda in the emitting thread; context lives in the test
        // thread, so an automatic connection would queue the call there and record the wrong
        // thread.
        connect(&timer, &TimerThread::timeout, &context, [&] { seen = QThread::currentThread(); },
                Qt::DirectConnection);
        QSignalSpy spy(&timer, &TimerThread::timeout);
        timer.start();
        timer.startClock();
        QVERIFY(spy.wait(2000));
        timer.quit();
        QVERIFY(timer.wait(2000));
        // The TimerThread is itself the QThread, so a match means timeout is emitted from its own
        // thread.
        QCOMPARE(seen, &timer);
    }
};

QTEST_GUILESS_MAIN(TestTimerThread)
#include "tst_timerthread.moc"
