// Input port base: the queue of received SysEx messages and the handler told about each one.
#pragma once

#include "midi/InDeviceInfo.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace qel::vkpr::midi {

class IMidiInHandler;

class AbstractInDevice : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(AbstractInDevice)

public:
    explicit AbstractInDevice(const InDeviceInfo &info, QObject *parent = nullptr);
    ~AbstractInDevice() override = default;

    const InDeviceInfo &info() const { return info_; }

    // Queues msg (an empty one is ignored) and, under the queue lock, tells the handler.
    void push(const QByteArray &msg);
    // The oldest queued message; empty when the queue is empty.
    QByteArray take();
    void clear();
    // Null removes the handler; once this returns the previous handler is not called any more.
    void setHandler(IMidiInHandler *handler);
    // Blocks until a message is queued or timeoutMs passed; true when the queue is not empty.
    bool waitForMessage(int timeoutMs);
    // Ends every wait now and makes later ones return at once (the port is closed for good).
    void interruptWaits();

public slots:
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isUnmapped() = 0;

signals:
    void received();

private:
    InDeviceInfo info_;
    QList<QByteArray> queue;
    // Shared with the input thread; std:: types so that race checkers see them.
    std::recursive_mutex queueLock;
    std::recursive_mutex handlerLock;
    IMidiInHandler *handler = nullptr;

    // Wakes waitForMessage(); the count mirrors the queue so the waiter needs no recursive lock.
    std::atomic<int> queued{0};
    std::atomic<bool> interrupted{false};
    std::mutex waitMutex;
    std::condition_variable waitCondition;
};

}
