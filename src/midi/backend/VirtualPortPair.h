// A port pair on the in-process virtual bus, as held by whoever plays the device (simulator, test double).
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace qel::vkpr::midi {

class VirtualBus;
struct VirtualBusPort;

class VirtualPortPair
{
public:
    // Removes the pair from the bus unless it was removed (or replaced) already.
    ~VirtualPortPair();
    VirtualPortPair(const VirtualPortPair &) = delete;
    VirtualPortPair &operator=(const VirtualPortPair &) = delete;

    QString name() const;
    bool isUnmapped() const;
    // The device number the pair's ports report (like an ALSA client); unique per pair.
    int device() const;
    // Makes the output report another device than the input (a cable between two boxes, say).
    void setOutputDevice(int device);
    // The USB device the ports report, named as hot-plug notices name it.
    void setUsbDevice(const QString &interfaceName);
    // Makes the pair play a device that other programs reach too, as an ALSA port is: discovery and
    // opening lock it under `key` (empty: only this process reaches it, no lock).
    void setDeviceKey(const QString &key);
    // Queues a message for the program's input of this pair; it is pushed on the bus's delivery thread
    // after delayMs (0 = as soon as possible), in order per pair, and dropped when no input is open.
    void sendToHost(const QByteArray &message, int delayMs = 0);
    // Whether the program has this pair's input open now.
    bool isInputOpen() const;

private:
    friend class VirtualBus;
    VirtualPortPair(VirtualBus &bus, std::shared_ptr<VirtualBusPort> port);

    VirtualBus &bus;
    std::shared_ptr<VirtualBusPort> port;
};

}
