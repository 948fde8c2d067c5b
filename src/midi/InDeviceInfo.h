// Description of one MIDI input port: its number in the list, the port descriptor and the backend it came from.
#pragma once

#include "midi/IDeviceInfo.h"
#include "midi/PortDescriptor.h"

#include <memory>

namespace qel::vkpr::midi {

class MidiBackend;

class InDeviceInfo : public IDeviceInfo
{
public:
    InDeviceInfo() = default;
    InDeviceInfo(unsigned portNumber, const PortDescriptor &descriptor, std::shared_ptr<MidiBackend> backend);

    QString name() const override;
    unsigned portNumber() const { return portNumber_; }
    const PortDescriptor &descriptor() const { return descriptor_; }
    // Opening always goes through the backend that enumerated the port, even if the current one changed.
    std::shared_ptr<MidiBackend> backend() const { return backend_; }
    bool isUnmapped() const { return descriptor_.isUnmapped(); }

private:
    unsigned portNumber_ = 0;
    PortDescriptor descriptor_;
    std::shared_ptr<MidiBackend> backend_;
};

}
