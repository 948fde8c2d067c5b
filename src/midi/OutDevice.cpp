#include "midi/OutDevice.h"

#include "midi/backend/MidiBackend.h"

#include <QMutexLocker>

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
    QMutexLocker locker(&deviceLock);
    return connection != nullptr;
}

void OutDevice::send(const QByteArray &msg)
{
    QMutexLocker locker(&deviceLock);
    // A lost message shows up as a missing reply, which the waiting command's time limit handles.
    if (connection && !msg.isEmpty())
        connection->send(msg);
}

bool OutDevice::open()
{
    QMutexLocker locker(&deviceLock);
    close();
    const std::shared_ptr<MidiBackend> backend = info().backend();
    if (backend)
        connection = backend->openOutput(info().descriptor());
    if (!connection) {
        close();
        return false;
    }
    return true;
}

void OutDevice::close()
{
    QMutexLocker locker(&deviceLock);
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
