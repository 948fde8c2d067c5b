// Worker thread that runs queued commands one at a time, most urgent priority first.
#pragma once

#include <QList>
#include <QSharedPointer>
#include <QThread>

#include <condition_variable>
#include <mutex>

namespace qel::vkpr::comm {

class AbstractCommand;

class CommunicationThread : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY(CommunicationThread)

public:
    static constexpr int PriorityCount = 5;

    // No parent: the object moves into its own thread.
    CommunicationThread();

    // A priority outside 0..4 is ignored.
    void enqueue(const QSharedPointer<AbstractCommand> &command, int priority);
    int highestNonEmpty() const;
    QSharedPointer<AbstractCommand> takeNext();
    bool isEmpty(int priority) const;
    void clearAll();
    // Drops the commands queued at one priority without running them (a priority outside 0..4: nothing).
    void clear(int priority);
    // Whether a command of `priority` is queued, or was taken and has not ended yet; a command counts
    // as running from the moment it leaves the queue, so no check falls between taking and starting.
    bool isQueuedOrRunning(int priority) const;
    // Nothing queued and nothing between being taken and its end.
    bool isIdle() const;

signals:
    void proceed();

public slots:
    void executeCommand();

protected:
    void run() override;

private:
    QList<QSharedPointer<AbstractCommand>> queues[PriorityCount];
    // Recursive like the lock it replaces; a std:: type so that race checkers see the hand-over.
    mutable std::recursive_mutex queueMutex;
    // Wakes the idle wait as soon as something is queued (a wait condition needs a plain mutex).
    std::mutex wakeMutex;
    std::condition_variable queued;
    bool wakePending = false;
    // Priority of the command taken and not ended yet, -1 for none; guarded by queueMutex.
    int runningPriority = -1;
};

}
