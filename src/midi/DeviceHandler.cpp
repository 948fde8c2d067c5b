#include "midi/DeviceHandler.h"

#include "midi/InDevice.h"
#include "midi/OutDevice.h"

#include <QMutexLocker>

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
    QMutexLocker locker(&handlerLock);
    close();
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
    QMutexLocker locker(&handlerLock);
    close();
    inDevice = new InDevice(in, this);
    outDevice = new OutDevice(out, this);
    const bool inOpened = inDevice->open();
    const bool outOpened = outDevice->open();
    if (inOpened && outOpened) {
        // Passed on where it happens: queued through this object's thread, every message would wake
        // that thread (the window's) for nothing when no one listens.
        connect(inDevice, &AbstractInDevice::received, this, &DeviceHandler::received, Qt::DirectConnection);
        return true;
    }
    close();
    return false;
}

void DeviceHandler::close()
{
    QMutexLocker locker(&handlerLock);
    if (inDevice) {
        inDevice->close();
        disconnect(inDevice, &AbstractInDevice::received, this, &DeviceHandler::received);
        delete inDevice;
        inDevice = nullptr;
    }
    if (outDevice) {
        outDevice->close();
        delete outDevice;
        outDevice = nullptr;
    }
}

bool DeviceHandler::isOpen()
{
    QMutexLocker locker(&handlerLock);
    return inDevice && outDevice;
}

void DeviceHandler::send(const QByteArray &msg)
{
    QMutexLocker locker(&handlerLock);
    if (outDevice)
        outDevice->send(msg);
}

QByteArray DeviceHandler::takeReceived()
{
    QMutexLocker locker(&handlerLock);
    return inDevice ? inDevice->take() : QByteArray();
}

void DeviceHandler::clearReceived()
{
    QMutexLocker locker(&handlerLock);
    if (inDevice)
        inDevice->clear();
}

bool DeviceHandler::waitForReceived(int timeoutMs)
{
    QMutexLocker locker(&handlerLock);
    return inDevice && inDevice->waitForMessage(timeoutMs);
}

InDeviceInfo DeviceHandler::inputInfo()
{
    QMutexLocker locker(&handlerLock);
    return inDevice ? inDevice->info() : InDeviceInfo();
}

OutDeviceInfo DeviceHandler::outputInfo()
{
    QMutexLocker locker(&handlerLock);
    return outDevice ? outDevice->info() : OutDeviceInfo();
}

}
