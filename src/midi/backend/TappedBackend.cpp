// Input is tapped on the backend's input thread as it arrives, output on the sender's thread.
#include "midi/backend/TappedBackend.h"

namespace qel::vkpr::midi {

namespace {
// Reports each message to the tap before handing it to the wrapped output, so the tap also sees
// messages whose send fails.
class TappedOutput : public MidiOutputConnection
{
public:
    TappedOutput(std::unique_ptr<MidiOutputConnection> inner, std::shared_ptr<SysExTap> tap)
        : inner(std::move(inner))
        , tap(std::move(tap))
    {
    }
    bool send(const QByteArray &message) override
    {
        tap->tapped(SysExTap::Direction::Sent, message);
        return inner->send(message);
    }
    // Only the wrapped connection is closed; the tap stays shared.
    void close() override { inner->close(); }

private:
    std::unique_ptr<MidiOutputConnection> inner;
    std::shared_ptr<SysExTap> tap;
};
}

TappedBackend::TappedBackend(std::shared_ptr<MidiBackend> inner, std::shared_ptr<SysExTap> tap)
    : inner(std::move(inner))
    , tap(std::move(tap))
{
}

QString TappedBackend::name() const
{
    return inner->name();
}

QList<PortDescriptor> TappedBackend::inputs()
{
    return inner->inputs();
}

QList<PortDescriptor> TappedBackend::outputs()
{
    return inner->outputs();
}

std::unique_ptr<MidiInputConnection> TappedBackend::openInput(const PortDescriptor &port, Sink sink)
{
    // The lambda holds its own shared_ptr to the tap, keeping it alive while the inner connection
    // keeps the sink. The tap sees each message before the original sink does.
    return inner->openInput(port, [tap = tap, sink](const QByteArray &message) {
        tap->tapped(SysExTap::Direction::Received, message);
        sink(message);
    });
}

std::unique_ptr<MidiOutputConnection> TappedBackend::openOutput(const PortDescriptor &port)
{
    std::unique_ptr<MidiOutputConnection> output = inner->openOutput(port);
    // A failed open stays null rather than being wrapped, so callers' null checks still work.
    if (!output)
        return nullptr;
    return std::make_unique<TappedOutput>(std::move(output), tap);
}

}
