// An open input port of a backend; it hands each whole SysEx message to the sink given when it was opened.
#pragma once

namespace qel::vkpr::midi {

class MidiInputConnection
{
public:
    virtual ~MidiInputConnection() = default;
    // Stops delivery: once this returns the sink is never called again. Must not be called from the sink.
    virtual void close() = 0;
};

}
