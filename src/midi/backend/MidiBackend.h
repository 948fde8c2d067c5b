// The one seam between the port classes and a platform MIDI API, and the process-wide choice of backend.
#pragma once

#include "midi/PortDescriptor.h"
#include "midi/backend/MidiInputConnection.h"
#include "midi/backend/MidiOutputConnection.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace qel::vkpr::midi {

class MidiBackend
{
public:
    // Receives one whole F0…F7 message on the backend's input thread.
    using Sink = std::function<void(const QByteArray &)>;

    virtual ~MidiBackend() = default;
    virtual QString name() const = 0;
    // Ports the program can read from / write to, in a stable order.
    virtual QList<PortDescriptor> inputs() = 0;
    virtual QList<PortDescriptor> outputs() = 0;
    // Null when the port cannot be opened.
    virtual std::unique_ptr<MidiInputConnection> openInput(const PortDescriptor &port, Sink sink) = 0;
    virtual std::unique_ptr<MidiOutputConnection> openOutput(const PortDescriptor &port) = 0;

    // The backend the port lists enumerate; the ALSA sequencer unless a program or test chose another.
    static std::shared_ptr<MidiBackend> current();
    static void setCurrent(std::shared_ptr<MidiBackend> backend);
    // "alsa", "virtual" or "raw:PATH" (a byte-stream MIDI device file); null for anything else.
    static std::shared_ptr<MidiBackend> create(const QString &name);
};

}
