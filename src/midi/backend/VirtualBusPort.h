// Bus-side state of one virtual port pair; shared by the bus, its handle and deliveries in flight.
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

namespace qel::vkpr::midi {

struct VirtualBusPort
{
    using Handler = std::function<void(const QByteArray &)>;

    QString name;
    bool unmapped = false;
    int client = -1;                    // the device both sides belong to, as an ALSA client number would
    int outputClient = -1;              // the output's device when it is another one, else -1
    QString usbDevice;                  // hot-plug name of the USB device, empty when none
    QString deviceKey;                  // lock key when the pair plays a device other programs reach too
    Handler onHostMessage;              // device side: what the program sent to the output
    Handler inputSink;                  // program side: the open input port, empty when closed
    quint64 inputToken = 0;
    bool removed = false;
    std::chrono::steady_clock::time_point lastDueToHost{};   // keeps delayed messages in order
};

}
