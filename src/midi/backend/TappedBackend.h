// A backend wrapper that shows every message sent and received to a tap, then passes it on unchanged.
#pragma once

#include "midi/backend/MidiBackend.h"
#include "midi/backend/SysExTap.h"

#include <memory>

namespace qel::vkpr::midi {

class TappedBackend : public MidiBackend
{
public:
    TappedBackend(std::shared_ptr<MidiBackend> inner, std::shared_ptr<SysExTap> tap);

    QString name() const override;
    QList<PortDescriptor> inputs() override;
    QList<PortDescriptor> outputs() override;
    std::unique_ptr<MidiInputConnection> openInput(const PortDescriptor &port, Sink sink) override;
    std::unique_ptr<MidiOutputConnection> openOutput(const PortDescriptor &port) override;

private:
    std::shared_ptr<MidiBackend> inner;
    // Shared with every open connection, so a tap outlives the ports that feed it.
    std::shared_ptr<SysExTap> tap;
};

}
