// Backend over one byte-stream MIDI device file (/dev/snd/midiCnDm, /dev/midi, a serial adapter, a pty):
// one input and one output port, both named by the path, and no discovery of other devices.
#pragma once

#include "midi/backend/MidiBackend.h"

namespace qel::vkpr::midi {

class RawMidiBackend : public MidiBackend
{
public:
    explicit RawMidiBackend(const QString &path);

    QString name() const override;
    QString path() const { return path_; }
    // The named device is offered as a candidate: naming it is the user's statement that it may be
    // the keyboard, and the discovery question still has to be answered.
    QList<PortDescriptor> inputs() override;
    QList<PortDescriptor> outputs() override;
    std::unique_ptr<MidiInputConnection> openInput(const PortDescriptor &port, Sink sink) override;
    std::unique_ptr<MidiOutputConnection> openOutput(const PortDescriptor &port) override;

    // How long send() waits for a full device to take more bytes before giving up.
    static constexpr int WriteTimeoutMs = 2000;

private:
    PortDescriptor descriptor() const;

    QString path_;
};

}
