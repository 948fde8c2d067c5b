// MIDI backend wrapper that writes every SysEx message sent and received to stderr, one line each.
#pragma once

#include "midi/backend/MidiBackend.h"

#include <QElapsedTimer>

#include <memory>
#include <mutex>

namespace qel::vkpr::cli {

class TracingBackend : public midi::MidiBackend, public std::enable_shared_from_this<TracingBackend>
{
public:
    // clock: the program's start; lines carry the milliseconds since then.
    TracingBackend(std::shared_ptr<midi::MidiBackend> inner, const QElapsedTimer &clock);

    QString name() const override;
    QList<midi::PortDescriptor> inputs() override;
    QList<midi::PortDescriptor> outputs() override;
    std::unique_ptr<midi::MidiInputConnection> openInput(const midi::PortDescriptor &port, Sink sink) override;
    std::unique_ptr<midi::MidiOutputConnection> openOutput(const midi::PortDescriptor &port) override;

    // "> 12 F0 7D ... F7": direction mark, milliseconds, upper-case hex bytes.
    void trace(char direction, const QByteArray &message);

private:
    std::shared_ptr<midi::MidiBackend> inner;
    QElapsedTimer clock;
    std::mutex writeMutex;
};

}
