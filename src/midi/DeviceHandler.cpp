#include "midi/DeviceHandler.h"

#include "app/KeyboardLock.h"
#include "midi/InDevice.h"
#include "midi/OutDevice.h"

#include <mutex>

namespace qel::vkpr::midi {

DeviceHandler::DeviceHandler(QObject *parent) : QObject(parent)
{
}

namespace {

// Ports of the in-process bus belong to this process alone; every other port is shared with other
// programs and is locked by how its backend finds it again.
QString lockKey(const OutDeviceInfo &out)
{
    const PortDescriptor &port = out.descriptor();
    if (port.backend == QLatin1String("virtual") || port.address.isEmpty())
        return {};
    return port.backend + QLatin1Char(':') + port.address;
}

}

DeviceHandler::~DeviceHandler()
{
    close();
}

bool DeviceHandler::openKeyboardPorts(const std::atomic<bool> *stop)
{
    std::lock_guard<std::recursive_mutex> locker(handlerLock);
    close();
    inUseElsewhere = false;
    inDeviceInfoList.refresh();
    outDeviceInfoList.refresh();
    const InDeviceInfo *in = nullptr;
    const OutDeviceInfo *out = nullptr;
    if (!deviceSearcher.search(inDeviceInfoList, outDeviceInfoList, &in, &out, stop))
        return false;
    return open(*in, *out);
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
    const QString key = lockKey(out);
    if (!key.isEmpty()) {
        auto lock = std::make_unique<etc::KeyboardLock>(key);
        if (!lock->tryLock()) {
            inUseElsewhere = true;
            return false;
        }
        keyboardLock = std::move(lock);
    }
    inDevice = std::make_shared<InDevice>(in);
    outDevice = std::make_unique<OutDevice>(out);
    const bool inOpened = inDevice->open();
    const bool outOpened = outDevice->open();
    if (inOpened && outOpened) {
        // Passed on where it happens: queued through this object's thread, every message would wake
        // that thread (the window's) for nothing when no one listens.
        connect(inDevice.get(), &AbstractInDevice::received, this, &DeviceHandler::received, Qt::DirectConnection);
        return true;
    }
    close();
    return false;
}

void DeviceHandler::close()
{
    std::lock_guard<std::recursive_mutex> locker(handlerLock);
    if (inDevice) {
        inDevice->close();
        disconnect(inDevice.get(), &AbstractInDevice::received, this, &DeviceHandler::received);
        inDevice->interruptWaits();
        inDevice.reset();
    }
    if (outDevice) {
        outDevice->close();
        outDevice.reset();
    }
    keyboardLock.reset();
}

bool DeviceHandler::isInUseElsewhere()
{
    std::lock_guard<std::recursive_mutex> locker(handlerLock);
    return inUseElsewhere;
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
