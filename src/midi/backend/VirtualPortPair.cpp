/*
 * Wraps one shared bus port for the side that plays the device: the setters change, under the bus
 * mutex, the fields that VirtualBus::ports reports, and sendToHost queues through the bus.
 */
#include "midi/backend/VirtualPortPair.h"

#include "midi/backend/VirtualBus.h"

namespace qel::vkpr::midi {

VirtualPortPair::VirtualPortPair(VirtualBus &bus, std::shared_ptr<VirtualBusPort> port)
    : bus(bus), port(std::move(port))
{
}

VirtualPortPair::~VirtualPortPair()
{
    std::unique_lock<std::mutex> lock(bus.mutex);
    // Skipped when removal or replacement got there first; otherwise this blocks until any
    // delivery to this port in flight ends.
    if (!port->removed)
        bus.removeLocked(lock, port);
}

QString VirtualPortPair::name() const
{
    // name and unmapped are set only before the port is listed, so they are read without the bus
    // mutex.
    return port->name;
}

bool VirtualPortPair::isUnmapped() const
{
    return port->unmapped;
}

int VirtualPortPair::device() const
{
    std::lock_guard<std::mutex> lock(bus.mutex);
    return port->client;
}

void VirtualPortPair::setOutputDevice(int device)
{
    std::lock_guard<std::mutex> lock(bus.mutex);
    port->outputClient = device;
}

void VirtualPortPair::setUsbDevice(const QString &interfaceName)
{
    std::lock_guard<std::mutex> lock(bus.mutex);
    port->usbDevice = interfaceName;
}

void VirtualPortPair::setDeviceKey(const QString &key)
{
    std::lock_guard<std::mutex> lock(bus.mutex);
    port->deviceKey = key;
}

void VirtualPortPair::sendToHost(const QByteArray &message, int delayMs)
{
    bus.queueToHost(port, message, delayMs);
}

bool VirtualPortPair::isInputOpen() const
{
    std::lock_guard<std::mutex> lock(bus.mutex);
    return bool(port->inputSink);
}

}
