// An open output port of a backend.
#pragma once

#include <QByteArray>

namespace qel::vkpr::midi {

class MidiOutputConnection
{
public:
    virtual ~MidiOutputConnection() = default;
    // Sends one whole message without waiting for an answer; false when it could not be handed over.
    virtual bool send(const QByteArray &message) = 0;
    virtual void close() = 0;
};

}
