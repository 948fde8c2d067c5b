/*
 * Opens, feeds and closes one output connection from the backend that enumerated the port. Every
 * call takes the recursive device lock, so open() can call close() while already holding it.
 */
#include "midi/OutDevice.h"

#include "midi/backend/MidiBackend.h"

#include <mutex>

namespace qel::vkpr::midi {

OutDevice::OutDevice(const OutDeviceInfo &info, QObject *parent) : AbstractOutDevice(info, parent)
{
}

OutDevice::~OutDevice()
{
    if (connection)
        connection->close();
}

bool OutDevice::isOpen()
{
    std::lock_guard<std::recursive_mutex> locker(deviceLock);
    return connection != nullptr;
}

void OutDevice::send(const QByteArray &msg)
{
    std::lock_guard<std::recursive_mutex> locker(deviceLock);
    // A lost message shows up as a missing reply, which the waiting command's time limit handles.
    if (connection && !msg.isEmpty())
        connection->send(msg);
}

bool OutDevice::open()
{
    std::lock_guard<std::recursive_mutex> locker(deviceLock);
    // Any earlier connection is closed first, so reopening never leaves two connections to the
    // same port.
    close();
    const std::shared_ptr<MidiBackend> backend = info().backend();
    if (backend)
        connection = backend->openOutput(info().descriptor());
    // With no backend or a refused port the connection stays null, and open() reports failure.
    if (!connection) {
        close();
        return false;
    }
    return true;
}

void OutDevice::close()
{
    std::lock_guard<std::recursive_mutex> locker(deviceLock);
    if (!connection)
        return;
    connection->close();
    connection.reset();
}

bool OutDevice::isUnmapped()
{
    return info().isUnmapped();
}

}
