/*
 * Adapts the virtual bus to the backend interface. Port lists come straight from the bus. Opening
 * an input registers the sink with the bus, which returns a token that identifies that input.
 * Outputs send by port address through the bus. Connections hold references to the bus, so it must
 * outlive them.
 */
#include "midi/backend/VirtualBackend.h"

#include "midi/backend/VirtualBus.h"

namespace qel::vkpr::midi {

namespace {

class VirtualInput : public MidiInputConnection
{
public:
    VirtualInput(VirtualBus &bus, quint64 token) : bus(bus), token(token) {}
    ~VirtualInput() override { close(); }
    void close() override
    {
        bus.closeInput(token);
        // Zero is the token openInput treats as failure, and here it marks the input as closed.
        token = 0;
    }

private:
    VirtualBus &bus;
    quint64 token;
};

class VirtualOutput : public MidiOutputConnection
{
public:
    VirtualOutput(VirtualBus &bus, const QString &name) : bus(bus), name(name) {}
    // After close, send returns false without touching the bus; whether the named device still
    // exists is left to the bus on each send.
    bool send(const QByteArray &message) override { return open && bus.sendToDevice(name, message); }
    void close() override { open = false; }

private:
    VirtualBus &bus;
    QString name;
    bool open = true;
};

}

VirtualBackend::VirtualBackend(VirtualBus *bus) : bus(bus ? *bus : VirtualBus::instance())
{
}

QString VirtualBackend::name() const
{
    return QStringLiteral("virtual");
}

QList<PortDescriptor> VirtualBackend::inputs()
{
    return bus.ports();
}

QList<PortDescriptor> VirtualBackend::outputs()
{
    return bus.ports(VirtualBus::Side::Output);
}

std::unique_ptr<MidiInputConnection> VirtualBackend::openInput(const PortDescriptor &port, Sink sink)
{
    // Descriptors from other backends are refused; whether the address exists is left to the bus,
    // which signals failure with token 0.
    if (port.backend != name())
        return nullptr;
    const quint64 token = bus.openInput(port.address, std::move(sink));
    if (token == 0)
        return nullptr;
    return std::make_unique<VirtualInput>(bus, token);
}

std::unique_ptr<MidiOutputConnection> VirtualBackend::openOutput(const PortDescriptor &port)
{
    if (port.backend != name())
        return nullptr;
    bool exists = false;
    for (const PortDescriptor &p : bus.ports())
        exists = exists || p.address == port.address;
    // Only an address the bus currently lists gets a connection.
    if (!exists)
        return nullptr;
    return std::make_unique<VirtualOutput>(bus, port.address);
}

}
