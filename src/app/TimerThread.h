// General-purpose worker thread that emits timeout() every intervalMs, for pacing estimated progress.
#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>

#include <atomic>

namespace qel::vkpr::etc {

class TimerThread : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY(TimerThread)

public:
    // No parent: the object moves into its own thread.
    TimerThread();

    void setIntervalMs(int ms) { intervalMs = ms; }
    int interval() const { return intervalMs; }
    // Starts (or restarts) the clock; no timeout() is emitted before the first call.
    void startClock();

signals:
    void proceed();
    void timeout();

public slots:
    void loop();

protected:
    void run() override;

private:
    std::atomic<int> intervalMs{0};
    QElapsedTimer clock;
    QMutex clockMutex;
};

}
