/*
 * Collects incoming messages in a queue that other threads drain with take. Each push wakes
 * blocking waiters and calls the registered handler. The atomic count mirrors the queue size, so
 * waitForMessage can test it under a plain mutex instead of the recursive queue lock.
 */
#include "midi/AbstractInDevice.h"

#include "midi/IMidiInHandler.h"

#include <mutex>

#include <chrono>

namespace qel::vkpr::midi {

AbstractInDevice::AbstractInDevice(const InDeviceInfo &info, QObject *parent)
    : QObject(parent), info_(info)
{
}

void AbstractInDevice::push(const QByteArray &msg)
{
    if (msg.isEmpty())
        return;
    {
        std::lock_guard<std::recursive_mutex> queueLocker(queueLock);
        queue.append(msg);
        queued = queue.size();
        {
            // Taking and releasing waitMutex before notifying means a waiter that has just tested
            // its predicate is already asleep, so it cannot miss this wake-up.
            std::lock_guard<std::mutex> waitLocker(waitMutex);
        }
        waitCondition.notify_all();
        {
            std::lock_guard<std::recursive_mutex> handlerLocker(handlerLock);
            if (handler)
                handler->midiInCallback();
        }
        emit received();
    }
}

QByteArray AbstractInDevice::take()
{
    std::lock_guard<std::recursive_mutex> locker(queueLock);
    if (queue.isEmpty())
        return QByteArray();
    QByteArray msg = queue.takeFirst();
    queued = queue.size();
    return msg;
}

void AbstractInDevice::clear()
{
    std::lock_guard<std::recursive_mutex> locker(queueLock);
    queue.clear();
    queued = 0;
}

void AbstractInDevice::setHandler(IMidiInHandler *h)
{
    std::lock_guard<std::recursive_mutex> locker(handlerLock);
    handler = h;
}

bool AbstractInDevice::waitForMessage(int timeoutMs)
{
    std::unique_lock<std::mutex> locker(waitMutex);
    // A wake-up through interruptWaits with an empty queue returns false, as does a timeout. A
    // negative timeout is treated as zero.
    return waitCondition.wait_for(locker, std::chrono::milliseconds(std::max(0, timeoutMs)),
                                  [this] { return queued.load() > 0 || interrupted.load(); })
        && queued.load() > 0;
}

void AbstractInDevice::interruptWaits()
{
    {
        std::lock_guard<std::mutex> waitLocker(waitMutex);
        // Setting the flag under waitMutex keeps a waiter from checking it just before it changes
        // and then sleeping through the notify.
        interrupted = true;
    }
    waitCondition.notify_all();
}

}
