// Periodic timeout() from a thread of its own, independent of the GUI's event loop.
#include "app/TimerThread.h"

#include <QMutexLocker>

namespace qel::vkpr::etc {

TimerThread::TimerThread()
    : QThread()
{
    // Because the object lives in its own thread, queued calls to loop() run under the exec() that
    // run() starts.
    moveToThread(this);
    // Queued rather than direct, so each pass returns to the event loop, which can handle quit()
    // between ticks.
    connect(this, &TimerThread::proceed, this, &TimerThread::loop, Qt::QueuedConnection);
}

void TimerThread::startClock()
{
    QMutexLocker lock(&clockMutex);
    clock.start();
}

void TimerThread::loop()
{
    bool due = false;
    {
        QMutexLocker lock(&clockMutex);
        // Never fires before startClock(); with intervalMs 0 it fires on every pass.
        if (clock.isValid() && clock.elapsed() >= intervalMs) {
            due = true;
            clock.restart();
        }
    }
    if (due)
        emit timeout();
    else
        QThread::msleep(1);
    emit proceed();
}

void TimerThread::run()
{
    emit proceed();
    exec();
}

}
