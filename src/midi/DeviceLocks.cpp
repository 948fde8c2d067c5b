// Discovery locks every candidate before its first question and keeps only the keyboard's lock.
#include "midi/DeviceLocks.h"

#include "app/KeyboardLock.h"

namespace qel::vkpr::midi {

DeviceLocks::DeviceLocks() = default;

DeviceLocks::~DeviceLocks() = default;

// An empty device key, or one already held, succeeds without a new lock. A key refused once stays
// refused until release, so a search asks no held device twice.
bool DeviceLocks::take(const PortDescriptor &port)
{
    const QString &key = port.deviceKey;
    if (key.isEmpty() || locks.count(key))
        return true;
    if (refused.contains(key))
        return false;
    auto lock = std::make_unique<etc::KeyboardLock>(key);
    if (!lock->tryLock()) {
        refused.insert(key);
        // The port name, not the key, is what heldElsewhere reports to the user.
        held << port.name;
        return false;
    }
    locks[key] = std::move(lock);
    return true;
}

void DeviceLocks::keepOnly(const QList<PortDescriptor> &keep)
{
    QSet<QString> kept;
    for (const PortDescriptor &port : keep)
        kept.insert(port.deviceKey);
    for (auto it = locks.begin(); it != locks.end();) {
        if (kept.contains(it->first))
            ++it;
        else
            it = locks.erase(it);
    }
}

void DeviceLocks::release()
{
    locks.clear();
    refused.clear();
    held.clear();
}

}
