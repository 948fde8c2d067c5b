// Trace lines for --trace; input is traced on the backend's input thread as it arrives.
#include "cli/TracingBackend.h"

#include <cstdio>

namespace qel::vkpr::cli {

namespace {
// Wraps an opened output so each message is traced with '>' and then handed to the inner
// connection; the shared_ptr to the backend keeps the trace writer alive for as long as this
// output exists.
class TracingOutput : public midi::MidiOutputConnection
{
public:
    TracingOutput(std::unique_ptr<midi::MidiOutputConnection> inner, std::shared_ptr<TracingBackend> tracer)
        : inner(std::move(inner))
        , tracer(std::move(tracer))
    {
    }
    bool send(const QByteArray &message) override
    {
        // The line is written before the send, so a message shows in the trace even when the inner
        // send then fails; the line carries no send result.
        tracer->trace('>', message);
        return inner->send(message);
    }
    void close() override { inner->close(); }

private:
    std::unique_ptr<midi::MidiOutputConnection> inner;
    std::shared_ptr<TracingBackend> tracer;
};
}

TracingBackend::TracingBackend(std::shared_ptr<midi::MidiBackend> inner, const QElapsedTimer &clock)
    : inner(std::move(inner))
    , clock(clock)
{
}

QString TracingBackend::name() const
{
    return inner->name();
}

QList<midi::PortDescriptor> TracingBackend::inputs()
{
    return inner->inputs();
}

QList<midi::PortDescriptor> TracingBackend::outputs()
{
    return inner->outputs();
}

std::unique_ptr<midi::MidiInputConnection> TracingBackend::openInput(const midi::PortDescriptor &port, Sink sink)
{
    // shared_from_this needs the TracingBackend to be owned by a std::shared_ptr already; the
    // lambda holds that pointer so the backend outlives the input callback.
    std::shared_ptr<TracingBackend> self = shared_from_this();
    return inner->openInput(port, [self, sink](const QByteArray &message) {
        // Input lines come from the input thread and output lines from the sender's thread;
        // writeMutex keeps their lines from interleaving.
        self->trace('<', message);
        sink(message);
    });
}

std::unique_ptr<midi::MidiOutputConnection> TracingBackend::openOutput(const midi::PortDescriptor &port)
{
    std::unique_ptr<midi::MidiOutputConnection> output = inner->openOutput(port);
    // A failed open is passed on as null, not wrapped.
    if (!output)
        return nullptr;
    return std::make_unique<TracingOutput>(std::move(output), shared_from_this());
}

void TracingBackend::trace(char direction, const QByteArray &message)
{
    // Example: direction '<', 1234 ms elapsed, message F0 7D F7 gives "< 1234 F0 7D F7" and a
    // newline.
    const QByteArray line = QByteArray(1, direction) + ' ' + QByteArray::number(clock.elapsed()) + ' '
        + message.toHex(' ').toUpper() + '\n';
    std::lock_guard<std::mutex> lock(writeMutex);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

}
