// Output port over the current MIDI backend: one SysEx message per send.
#pragma once

#include "midi/AbstractOutDevice.h"

#include <mutex>

#include <memory>

namespace qel::vkpr::midi {

class MidiOutputConnection;

class OutDevice : public AbstractOutDevice
{
    Q_OBJECT
    Q_DISABLE_COPY(OutDevice)

public:
    explicit OutDevice(const OutDeviceInfo &info, QObject *parent = nullptr);
    ~OutDevice() override;

    bool isOpen();

public slots:
    // Returns without waiting for the message to leave; on a closed port nothing is sent.
    void send(const QByteArray &msg) override;
    bool open() override;
    void close() override;
    bool isUnmapped() override;

private:
    std::unique_ptr<MidiOutputConnection> connection;
    std::recursive_mutex deviceLock;
};

}
