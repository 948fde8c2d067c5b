// The MIDI log's tap: keeps what passes on any thread until the window's thread takes it, bounded so
// that a log nobody reads never grows.
#pragma once

#include "comm/MidiLogEntry.h"
#include "midi/backend/SysExTap.h"

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace qel::vkpr::comm {

class MidiLogCollector : public midi::SysExTap
{
public:
    explicit MidiLogCollector(int capacity);

    void tapped(Direction direction, const QByteArray &message) override;

    // Called (on the tapping thread) when the first entry arrives after a take(); it must only post
    // work elsewhere. Empty to stop the calls; returns after a call in progress has ended.
    void setWakeUp(std::function<void()> wakeUp);
    // Everything kept since the last call, oldest first; at most `capacity` entries.
    std::vector<MidiLogEntry> take();

private:
    const size_t capacity;
    std::mutex mutex;
    std::deque<MidiLogEntry> pending;
    std::function<void()> wake;
    bool awake = false;
};

}
