// Backend over the in-process virtual bus: the simulator, the demo and the tests use it.
#pragma once

#include "midi/backend/MidiBackend.h"

namespace qel::vkpr::midi {

class VirtualBus;

class VirtualBackend : public MidiBackend
{
public:
    // Enumerates VirtualBus::instance() unless another bus is given (it must outlive the backend).
    explicit VirtualBackend(VirtualBus *bus = nullptr);

    QString name() const override;
    QList<PortDescriptor> inputs() override;
    QList<PortDescriptor> outputs() override;
    std::unique_ptr<MidiInputConnection> openInput(const PortDescriptor &port, Sink sink) override;
    std::unique_ptr<MidiOutputConnection> openOutput(const PortDescriptor &port) override;

private:
    VirtualBus &bus;
};

}
