#include "midi/InDevice.h"

#include "midi/backend/MidiBackend.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace qel::vkpr::midi {

InDevice::InDevice(const InDeviceInfo &info, QObject *parent) : AbstractInDevice(info, parent)
{
}

InDevice::~InDevice()
{
    // A connection left open would call into a dead object; stopping it here is the only safe choice.
    if (connection) {
        activeGeneration = 0;
        connection->close();
    }
}

bool InDevice::isOpen()
{
    std::lock_guard<std::recursive_mutex> locker(deviceLock);
    return connection != nullptr;
}

bool InDevice::open()
{
    std::lock_guard<std::recursive_mutex> locker(deviceLock);
    close();
    const std::shared_ptr<MidiBackend> backend = info().backend();
    if (!backend)
        return false;
    const quint64 generation = ++lastGeneration;
    activeGeneration = generation;
    connection = backend->openInput(info().descriptor(),
                                    [this, generation](const QByteArray &msg) { deliver(generation, msg); });
    if (!connection) {
        close();
        return false;
    }
    return true;
}

void InDevice::close()
{
    std::lock_guard<std::recursive_mutex> locker(deviceLock);
    activeGeneration = 0;
    if (!connection)
        return;
    connection->close();
    connection.reset();
}

bool InDevice::isUnmapped()
{
    return info().isUnmapped();
}

void InDevice::deliver(quint64 generation, const QByteArray &msg)
{
    // close() holds the device lock while it stops this thread: give up once it has started. A plain
    // try_lock with a short pause (not a timed lock, which race checkers do not follow).
    while (!deviceLock.try_lock()) {
        if (activeGeneration != generation)
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (activeGeneration == generation) {
        try {
            push(msg);
        } catch (...) {
            // The input thread cannot take an exception; the message is lost like a dropped packet.
        }
    }
    deviceLock.unlock();
}

}
