// Priority queues and the command loop of the communication thread.
#include "comm/CommunicationThread.h"

#include "app/Timing.h"
#include "comm/AbstractCommand.h"

#include <chrono>

namespace qel::vkpr::comm {

CommunicationThread::CommunicationThread()
    : QThread()
{
    moveToThread(this);
    // Queued, so that each command runs to completion and other events are handled in between.
    connect(this, &CommunicationThread::proceed, this, &CommunicationThread::executeCommand, Qt::QueuedConnection);
}

void CommunicationThread::enqueue(const QSharedPointer<AbstractCommand> &command, int priority)
{
    if (priority < 0 || priority >= PriorityCount || !command)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(queueMutex);
        queues[priority].append(command);
    }
    {
        std::lock_guard<std::mutex> wake(wakeMutex);
        wakePending = true;
    }
    queued.notify_all();
}

int CommunicationThread::highestNonEmpty() const
{
    std::lock_guard<std::recursive_mutex> lock(queueMutex);
    for (int i = 0; i < PriorityCount; ++i) {
        if (!queues[i].isEmpty())
            return i;
    }
    return -1;
}

QSharedPointer<AbstractCommand> CommunicationThread::takeNext()
{
    std::lock_guard<std::recursive_mutex> lock(queueMutex);
    const int i = highestNonEmpty();
    if (i < 0)
        return {};
    return queues[i].takeFirst();
}

bool CommunicationThread::isEmpty(int priority) const
{
    if (priority < 0 || priority >= PriorityCount)
        return true;
    std::lock_guard<std::recursive_mutex> lock(queueMutex);
    return queues[priority].isEmpty();
}

void CommunicationThread::clearAll()
{
    QList<QSharedPointer<AbstractCommand>> dropped[PriorityCount];
    {
        std::lock_guard<std::recursive_mutex> lock(queueMutex);
        for (int i = 0; i < PriorityCount; ++i)
            queues[i].swap(dropped[i]);
    }
    // The dropped commands are released here, outside the lock.
}

void CommunicationThread::clear(int priority)
{
    if (priority < 0 || priority >= PriorityCount)
        return;
    QList<QSharedPointer<AbstractCommand>> dropped;
    {
        std::lock_guard<std::recursive_mutex> lock(queueMutex);
        queues[priority].swap(dropped);
    }
}

bool CommunicationThread::isQueuedOrRunning(int priority) const
{
    std::lock_guard<std::recursive_mutex> lock(queueMutex);
    return runningPriority == priority || !isEmpty(priority);
}

bool CommunicationThread::isIdle() const
{
    std::lock_guard<std::recursive_mutex> lock(queueMutex);
    return runningPriority < 0 && highestNonEmpty() < 0;
}

void CommunicationThread::executeCommand()
{
    QSharedPointer<AbstractCommand> command;
    const int next = highestNonEmpty();
    if (next < 0) {
        // Idle: a bounded sleep that a new command cuts short, never a busy spin.
        std::unique_lock<std::mutex> wake(wakeMutex);
        if (!wakePending)
            queued.wait_for(wake, std::chrono::milliseconds(etc::Timing::current().idleSleepMs.load()));
        wakePending = false;
    } else {
        std::lock_guard<std::recursive_mutex> lock(queueMutex);
        runningPriority = highestNonEmpty();
        command = takeNext();
    }
    if (command) {
        // Ended before the finish notice goes out, so that its receiver already sees the command gone.
        command->execute([this] {
            std::lock_guard<std::recursive_mutex> lock(queueMutex);
            runningPriority = -1;
        });
        command.reset();
    }
    emit proceed();
}

void CommunicationThread::run()
{
    emit proceed();
    exec();
}

}
