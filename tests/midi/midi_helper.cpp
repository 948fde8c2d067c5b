/*
 * Helpers for the MIDI tests: clearing the virtual bus and making a new virtual backend current,
 * finding refreshed input or output entries by exact name, and building numbered messages.
 */
#include "midi_helper.h"

#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualBackend.h"
#include "midi/backend/VirtualBus.h"

namespace qel::vkpr::midi::test {

void useVirtualBus()
{
    VirtualBus::instance().clear();
    MidiBackend::setCurrent(std::make_shared<VirtualBackend>());
}

InDeviceInfo inputNamed(const QString &name)
{
    InDeviceInfoList list;
    list.refresh();
    for (const InDeviceInfo &info : list.list())
        if (info.name() == name)
            return info;
    // A default-constructed entry comes back when no name matches exactly.
    return InDeviceInfo();
}

OutDeviceInfo outputNamed(const QString &name)
{
    OutDeviceInfoList list;
    list.refresh();
    for (const OutDeviceInfo &info : list.list())
        if (info.name() == name)
            return info;
    return OutDeviceInfo();
}

QByteArray message(int n)
{
    QByteArray msg = QByteArray::fromHex("f07d19017f0a");
    // n & 0x7F keeps the byte a data byte, so n and n + 128 give the same message.
    msg.append(char(n & 0x7F));
    msg.append(char(0xF7));
    return msg;
}

}
