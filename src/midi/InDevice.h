// Input port over the current MIDI backend; the backend's input thread plays the platform callback.
#pragma once

#include "midi/AbstractInDevice.h"

#include <mutex>

#include <atomic>
#include <memory>

namespace qel::vkpr::midi {

class MidiInputConnection;

class InDevice : public AbstractInDevice
{
    Q_OBJECT
    Q_DISABLE_COPY(InDevice)

public:
    explicit InDevice(const InDeviceInfo &info, QObject *parent = nullptr);
    // Does not close: the owner closes before deleting.
    ~InDevice() override;

    bool isOpen();

public slots:
    bool open() override;
    void close() override;
    bool isUnmapped() override;

private:
    void deliver(quint64 generation, const QByteArray &msg);

    std::unique_ptr<MidiInputConnection> connection;
    std::recursive_mutex deviceLock;
    // Tells a delivery in flight which open it belongs to, so close() can wait for the input thread
    // without the two deadlocking on the device lock.
    std::atomic<quint64> activeGeneration{0};
    quint64 lastGeneration = 0;
};

}
