// Backend over the ALSA sequencer. Without a sequencer device it offers no ports.
#pragma once

#include "midi/backend/MidiBackend.h"

namespace qel::vkpr::midi {

class AlsaBackend : public MidiBackend
{
public:
    // Larger messages go out as several SysEx events, because the sequencer bounds one event's size;
    // the receiving driver joins them into one byte stream again. Every protocol message fits in one.
    static constexpr int MaxEventBytes = 256;
    // A hardware port's kernel driver drops an event that does not fit its output buffer (4 KiB by
    // default) instead of waiting, and the sequencer gives no feedback on it. Beyond that much of one
    // message the rest is paced at the slowest MIDI link rate (31250 baud, 3125 bytes/s).
    static constexpr int UnpacedBytes = 4096;
    static constexpr int PacedMicrosecondsPerByte = 320;

    QString name() const override;
    QList<PortDescriptor> inputs() override;
    QList<PortDescriptor> outputs() override;
    std::unique_ptr<MidiInputConnection> openInput(const PortDescriptor &port, Sink sink) override;
    std::unique_ptr<MidiOutputConnection> openOutput(const PortDescriptor &port) override;

private:
    QList<PortDescriptor> enumerate(bool wantInputs);
};

}
