// The keyboard locks one program holds while it asks or talks to MIDI devices other programs reach too.
#pragma once

#include "midi/PortDescriptor.h"

#include <QSet>
#include <QStringList>

#include <map>
#include <memory>

namespace qel::vkpr::etc {
class KeyboardLock;
}

namespace qel::vkpr::midi {

class DeviceLocks
{
public:
    DeviceLocks();
    ~DeviceLocks();
    DeviceLocks(const DeviceLocks &) = delete;
    DeviceLocks &operator=(const DeviceLocks &) = delete;

    // Whether this program may send to (or listen on) `port`: its device is locked here now (taken at
    // the first port of a device, without waiting), or only this process reaches it. A refused device
    // is not tried again until release().
    bool take(const PortDescriptor &port);
    // Names of the ports whose device another program holds, one per device, in the order met.
    QStringList heldElsewhere() const { return held; }
    // Lets go of every lock but those of the devices of `keep`.
    void keepOnly(const QList<PortDescriptor> &keep);
    // Lets go of every lock and forgets what was refused.
    void release();

private:
    std::map<QString, std::unique_ptr<etc::KeyboardLock>> locks;
    QSet<QString> refused;
    QStringList held;
};

}
