// Called on the MIDI input thread each time a message has been queued on an input port.
#pragma once

namespace qel::vkpr::midi {

// Never deleted through this interface; an implementation must not let an exception escape,
// because the call comes from a thread that cannot take one.
class IMidiInHandler
{
public:
    virtual void midiInCallback() = 0;

protected:
    ~IMidiInHandler() = default;
};

}
