/*
 * Opens and closes the keyboard's input/output port pair and serialises every use of it under one
 * recursive lock, so the GUI thread, the communication thread and discovery can share it. Both
 * openKeyboardPorts and open first close the current pair and reset the "held elsewhere" record.
 * They then take the device locks, through the searcher or directly, and finish in openPair. Once
 * a pair is open, send, takeReceived and clearReceived go to it, and each does nothing or returns
 * empty when no pair is open. waitForReceived copies the shared input port out under the lock and
 * waits outside it. close interrupts that wait.
 */
#include "midi/DeviceHandler.h"

#include "midi/InDevice.h"
#include "midi/OutDevice.h"

#include <mutex>

namespace qel::vkpr::midi {

DeviceHandler::DeviceHandler(QObject *parent) : QObject(parent)
{
}

DeviceHandler::~DeviceHandler()
{
    close();
}

bool DeviceHandler::openKeyboardPorts(const std::atomic<bool> *stop)
{
    std::lock_guard<std::recursive_mutex> locker(handlerLock);
    // Closing first also releases the previous pair's device locks, so the search starts holding
    // none.
    close();
    inUseElsewhere = false;
    held.clear();
    inDeviceInfoList.refresh();
    outDeviceInfoList.refresh();
    const InDeviceInfo *in = nullptr;
    const OutDeviceInfo *out = nullptr;
    const bool found = deviceSearcher.search(inDeviceInfoList, outDeviceInfoList, &in, &out, deviceLocks, stop);
    // Taken before the found check: even a successful search reports the candidates another
    // program held.
    held = deviceLocks.heldElsewhere();
    if (!found) {
        // A search that finds nothing counts as "in use elsewhere" only when some candidate was
        // refused its lock.
        inUseElsewhere = !held.isEmpty();
        deviceLocks.release();
        return false;
    }
    return openPair(*in, *out);
}

void DeviceHandler::wakeSearch()
{
    deviceSearcher.wake();
}

bool DeviceHandler::open(const InDeviceInfo &in, const OutDeviceInfo &out)
{
    std::lock_guard<std::recursive_mutex> locker(handlerLock);
    close();
    inUseElsewhere = false;
    held.clear();
    if (!deviceLocks.take(in.descriptor()) || !deviceLocks.take(out.descriptor())) {
        held = deviceLocks.heldElsewhere();
        inUseElsewhere = true;
        deviceLocks.release();
        return false;
    }
    return openPair(in, out);
}

// With the pair's locks already held.
bool DeviceHandler::openPair(const InDeviceInfo &in, const OutDeviceInfo &out)
{
    inDevice = std::make_shared<InDevice>(in);
    outDevice = std::make_unique<OutDevice>(out);
    // Both opens are tried before either result is checked, so a failed input still leaves the
    // output opened, and close below undoes whichever succeeded.
    const bool inOpened = inDevice->open();
    const bool outOpened = outDevice->open();
    if (inOpened && outOpened) {
        // Passed on where it happens: queued through this object's thread, every message would wake
        // that thread (the window's) for nothing when no one listens.
        connect(inDevice.get(), &AbstractInDevice::received, this, &DeviceHandler::received, Qt::DirectConnection);
        return true;
    }
    // Drops both ports and releases the locks, so a half-opened pair never keeps the device.
    close();
    return false;
}

void DeviceHandler::close()
{
    std::lock_guard<std::recursive_mutex> locker(handlerLock);
    if (inDevice) {
        // Closing before interrupting stops new messages. The interrupt then wakes any
        // waitForReceived, whose own shared_ptr copy keeps the port alive after reset.
        inDevice->close();
        disconnect(inDevice.get(), &AbstractInDevice::received, this, &DeviceHandler::received);
        inDevice->interruptWaits();
        inDevice.reset();
    }
    if (outDevice) {
        outDevice->close();
        outDevice.reset();
    }
    deviceLocks.release();
}

bool DeviceHandler::isInUseElsewhere()
{
    std::lock_guard<std::recursive_mutex> locker(handlerLock);
    return inUseElsewhere;
}

QStringList DeviceHandler::heldElsewhere()
{
    std::lock_guard<std::recursive_mutex> locker(handlerLock);
    return held;
}

bool DeviceHandler::isOpen()
{
    std::lock_guard<std::recursive_mutex> locker(handlerLock);
    return inDevice && outDevice;
}

void DeviceHandler::send(const QByteArray &msg)
{
    std::lock_guard<std::recursive_mutex> locker(handlerLock);
    if (outDevice)
        outDevice->send(msg);
}

QByteArray DeviceHandler::takeReceived()
{
    std::lock_guard<std::recursive_mutex> locker(handlerLock);
    return inDevice ? inDevice->take() : QByteArray();
}

void DeviceHandler::clearReceived()
{
    std::lock_guard<std::recursive_mutex> locker(handlerLock);
    if (inDevice)
        inDevice->clear();
}

bool DeviceHandler::waitForReceived(int timeoutMs)
{
    // The copy taken under the lock means a concurrent close only drops this object's reference,
    // not the one the wait uses.
    std::shared_ptr<InDevice> in;
    {
        std::lock_guard<std::recursive_mutex> locker(handlerLock);
        in = inDevice;
    }
    return in && in->waitForMessage(timeoutMs);
}

InDeviceInfo DeviceHandler::inputInfo()
{
    std::lock_guard<std::recursive_mutex> locker(handlerLock);
    return inDevice ? inDevice->info() : InDeviceInfo();
}

OutDeviceInfo DeviceHandler::outputInfo()
{
    std::lock_guard<std::recursive_mutex> locker(handlerLock);
    return outDevice ? outDevice->info() : OutDeviceInfo();
}

}
