/*
 * Runs an in-process bus: ports sit in portList, and every message becomes a job in one map
 * ordered by due time and sequence number. One thread, started in the constructor, takes the
 * earliest due job and calls its handler with the mutex released, marking the port as delivering
 * meanwhile. Removal and input closing clear a port's handlers and jobs under the mutex, then wait
 * on deliveryDone until that port is no longer being delivered to.
 */
#include "midi/backend/VirtualBus.h"

namespace qel::vkpr::midi {

using Clock = std::chrono::steady_clock;

VirtualBus::VirtualBus()
{
    thread = std::thread([this] { run(); });
}

VirtualBus::~VirtualBus()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex so run cannot miss it between its check and its wait; jobs still
        // queued are left undelivered.
        stopping = true;
    }
    jobsChanged.notify_all();
    thread.join();
}

VirtualBus &VirtualBus::instance()
{
    // Never destroyed: port pairs held in other statics may go away after this one would have.
    static VirtualBus *bus = new VirtualBus;
    return *bus;
}

std::shared_ptr<VirtualPortPair> VirtualBus::addPortPair(const QString &name, bool unmapped,
                                                         std::function<void(const QByteArray &)> onHostMessage)
{
    auto port = std::make_shared<VirtualBusPort>();
    port->name = name;
    port->unmapped = unmapped;
    port->onHostMessage = std::move(onHostMessage);
    std::unique_lock<std::mutex> lock(mutex);
    // Never reused, so a replacement pair of the same name reports a new device number.
    port->client = nextClient++;
    // The old port is marked removed, so its handle's destructor leaves the new pair alone; the
    // loop stops at once because the removal changed portList.
    for (const auto &old : portList) {
        if (old->name == name) {
            removeLocked(lock, old);
            break;
        }
    }
    portList.append(port);
    return std::shared_ptr<VirtualPortPair>(new VirtualPortPair(*this, port));
}

void VirtualBus::removePortPair(const QString &name)
{
    std::unique_lock<std::mutex> lock(mutex);
    for (const auto &port : portList) {
        if (port->name == name) {
            removeLocked(lock, port);
            return;
        }
    }
}

void VirtualBus::clear()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!portList.isEmpty())
        removeLocked(lock, portList.first());
}

void VirtualBus::removeLocked(std::unique_lock<std::mutex> &lock, const std::shared_ptr<VirtualBusPort> &port)
{
    // Copied first because clear passes portList.first(), a reference that removeAll destroys.
    const std::shared_ptr<VirtualBusPort> keep = port;
    keep->removed = true;
    keep->inputSink = nullptr;
    portList.removeAll(keep);
    for (auto it = jobs.begin(); it != jobs.end();) {
        if (it->second.port == keep)
            it = jobs.erase(it);
        else
            ++it;
    }
    waitNotDelivering(lock, keep);
}

void VirtualBus::waitNotDelivering(std::unique_lock<std::mutex> &lock, const std::shared_ptr<VirtualBusPort> &port)
{
    // A callback may remove or close its own pair; it must not wait for itself.
    if (std::this_thread::get_id() == thread.get_id())
        return;
    // wait releases the mutex so the delivery thread can finish; ports compare by pointer, so a
    // same-name replacement is not waited for.
    deliveryDone.wait(lock, [&] { return delivering != port; });
}

QList<PortDescriptor> VirtualBus::ports(Side side) const
{
    std::lock_guard<std::mutex> lock(mutex);
    QList<PortDescriptor> result;
    for (const auto &port : portList) {
        PortDescriptor d;
        d.backend = QStringLiteral("virtual");
        d.address = port->name;
        // This is the position in this list, so ids shift when an earlier pair goes away.
        d.id = result.size();
        d.name = port->name;
        d.clientName = QStringLiteral("Virtual bus");
        d.client = side == Side::Output && port->outputClient >= 0 ? port->outputClient : port->client;
        d.port = 0;
        d.usbDevice = port->usbDevice;
        d.deviceKey = port->deviceKey;
        d.typeFlags = PortDescriptor::MidiGeneric | (port->unmapped ? PortDescriptor::Hardware : PortDescriptor::Software);
        d.unmapped = port->unmapped;
        result.append(d);
    }
    return result;
}

quint64 VirtualBus::openInput(const QString &name, VirtualBusPort::Handler sink)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto &port : portList) {
        if (port->name == name) {
            if (port->inputSink)
                return 0;
            port->inputSink = std::move(sink);
            // Tokens start at 1, so 0 can mean failure.
            port->inputToken = ++nextToken;
            return port->inputToken;
        }
    }
    return 0;
}

void VirtualBus::closeInput(quint64 token)
{
    // Every closed port has inputToken 0, so a 0 token would match one of them.
    if (token == 0)
        return;
    std::unique_lock<std::mutex> lock(mutex);
    for (const auto &port : portList) {
        if (port->inputToken == token) {
            const std::shared_ptr<VirtualBusPort> keep = port;
            keep->inputSink = nullptr;
            keep->inputToken = 0;
            waitNotDelivering(lock, keep);
            return;
        }
    }
}

bool VirtualBus::sendToDevice(const QString &name, const QByteArray &message)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto &port : portList) {
        if (port->name == name) {
            // The sequence number keeps jobs with equal due times in call order.
            jobs.emplace(JobKey(Clock::now(), nextSequence++), Job{port, message, false});
            jobsChanged.notify_all();
            return true;
        }
    }
    return false;
}

void VirtualBus::queueToHost(const std::shared_ptr<VirtualBusPort> &port, const QByteArray &message, int delayMs)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (port->removed)
        return;
    // Negative delays count as 0; after a 50 ms message sent at T, a 0 ms one sent at T+10 is
    // raised to T+50 and delivered after it.
    Clock::time_point due = Clock::now() + std::chrono::milliseconds(std::max(0, delayMs));
    if (due < port->lastDueToHost)
        due = port->lastDueToHost;
    port->lastDueToHost = due;
    jobs.emplace(JobKey(due, nextSequence++), Job{port, message, true});
    jobsChanged.notify_all();
}

bool VirtualBus::waitUntilIdle(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex);
    return deliveryDone.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [this] { return jobs.empty() && !delivering; });
}

void VirtualBus::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        if (stopping)
            return;
        if (jobs.empty()) {
            jobsChanged.wait(lock);
            continue;
        }
        // begin is the earliest job; a newly queued earlier job wakes this wait through
        // jobsChanged, and the loop re-reads it.
        const Clock::time_point due = jobs.begin()->first.first;
        if (Clock::now() < due) {
            jobsChanged.wait_until(lock, due);
            continue;
        }
        Job job = std::move(jobs.begin()->second);
        jobs.erase(jobs.begin());
        // Copied under the mutex, so clearing the port's handler during the call does not affect
        // it; a to-host job with no input open is dropped.
        const VirtualBusPort::Handler handler = job.toHost ? job.port->inputSink : job.port->onHostMessage;
        if (!handler || job.port->removed) {
            // Skipped jobs still notify, so waitUntilIdle sees the queue drain.
            deliveryDone.notify_all();
            continue;
        }
        delivering = job.port;
        // Unlocked so the handler can call back into the bus, for instance to queue a reply.
        lock.unlock();
        try {
            handler(job.message);
        } catch (...) {
            // A device double that throws must not take the bus down.
        }
        lock.lock();
        delivering.reset();
        deliveryDone.notify_all();
    }
}

}
