// Joins the SysEx fragments the sequencer delivers into whole F0…F7 messages.
#pragma once

#include "midi/SysExFramer.h"

#include <QByteArray>
#include <QList>

namespace qel::vkpr::midi {

class AlsaSysExAssembler
{
public:
    explicit AlsaSysExAssembler(int maxLength = SysExFramer::DefaultMaxLength) : framer(maxLength) {}

    // One SysEx event's bytes; returns the messages it completes.
    QList<QByteArray> sysExEvent(const char *data, int size) { return framer.feed(data, size); }
    // Any other event; a channel or system common one breaks the message in progress.
    void otherEvent(int eventType);
    // The sequencer's input queue overflowed: events were lost, so the message in progress is broken.
    void overrun() { framer.abort(); }
    int droppedCount() const { return framer.droppedCount(); }

private:
    SysExFramer framer;
};

}
