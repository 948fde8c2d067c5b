// Something that sees every SysEx message the program sends and receives (the trace, the MIDI log).
#pragma once

#include <QByteArray>

namespace qel::vkpr::midi {

class SysExTap
{
public:
    enum class Direction { Sent, Received };

    virtual ~SysExTap() = default;
    // Called on the sending thread or on the backend's input thread, before the message goes on;
    // it must be quick and must not wait for the GUI.
    virtual void tapped(Direction direction, const QByteArray &message) = 0;
};

}
