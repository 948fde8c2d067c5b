// In-process MIDI bus: named port pairs whose messages are delivered on the bus's own thread,
// as a platform driver's callback would be. Thread-safe.
#pragma once

#include "midi/PortDescriptor.h"
#include "midi/backend/VirtualBusPort.h"
#include "midi/backend/VirtualPortPair.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace qel::vkpr::midi {

class VirtualBus
{
public:
    VirtualBus();
    ~VirtualBus();
    VirtualBus(const VirtualBus &) = delete;
    VirtualBus &operator=(const VirtualBus &) = delete;

    // The bus the "virtual" backend enumerates; lives until the process ends.
    static VirtualBus &instance();

    // Adds a port pair the program sees as input and output named `name` (replacing a pair of that
    // name). Every message the program sends to the output `name` is handed to onHostMessage on the
    // bus's delivery thread, never on the sender's thread.
    std::shared_ptr<VirtualPortPair> addPortPair(const QString &name, bool unmapped,
                                                 std::function<void(const QByteArray &)> onHostMessage);
    // Once this returns no callback of the pair runs any more (unless called from the delivery thread).
    void removePortPair(const QString &name);
    void clear();

    // Program side, used by the virtual backend: the pairs' inputs, or their outputs.
    enum class Side { Input, Output };
    QList<PortDescriptor> ports(Side side = Side::Input) const;
    // Attaches the program's input to pair `name`; 0 when there is no such pair or it is already open.
    quint64 openInput(const QString &name, VirtualBusPort::Handler sink);
    // After this returns the sink is not called again.
    void closeInput(quint64 token);
    // False when the pair is gone.
    bool sendToDevice(const QString &name, const QByteArray &message);
    // Waits until no message is due for delivery any more (delayed ones included); for tests.
    bool waitUntilIdle(int timeoutMs);

private:
    friend class VirtualPortPair;
    struct Job
    {
        std::shared_ptr<VirtualBusPort> port;
        QByteArray message;
        bool toHost = false;
    };
    using JobKey = std::pair<std::chrono::steady_clock::time_point, quint64>;

    void queueToHost(const std::shared_ptr<VirtualBusPort> &port, const QByteArray &message, int delayMs);
    void removeLocked(std::unique_lock<std::mutex> &lock, const std::shared_ptr<VirtualBusPort> &port);
    void waitNotDelivering(std::unique_lock<std::mutex> &lock, const std::shared_ptr<VirtualBusPort> &port);
    void run();

    mutable std::mutex mutex;
    std::condition_variable jobsChanged;
    std::condition_variable deliveryDone;
    QList<std::shared_ptr<VirtualBusPort>> portList;
    std::map<JobKey, Job> jobs;
    quint64 nextSequence = 0;
    quint64 nextToken = 0;
    int nextClient = 20;
    std::shared_ptr<VirtualBusPort> delivering;
    bool stopping = false;
    std::thread thread;
};

}
