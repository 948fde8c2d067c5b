/*
 * Buffers captured entries from any tapping thread in a bounded deque under one mutex; take()
 * hands them over and re-arms `awake`, so the wake callback runs at most once between two takes.
 */
#include "comm/MidiLogCollector.h"

#include <QDateTime>

namespace qel::vkpr::comm {

// A capacity below 1 becomes 1.
MidiLogCollector::MidiLogCollector(int capacity)
    : capacity(size_t(qMax(1, capacity)))
{
}

void MidiLogCollector::tapped(Direction direction, const QByteArray &message)
{
    // Read outside the lock: capturing looks up the current keyboard profile.
    const MidiLogEntry entry =
        MidiLogEntry::capture(direction == Direction::Sent, message, QDateTime::currentMSecsSinceEpoch());
    std::lock_guard<std::mutex> lock(mutex);
    // When full, the oldest entry is dropped: with capacity 3, a fourth message evicts the first.
    if (pending.size() == capacity)
        pending.pop_front();
    pending.push_back(entry);
    if (!awake && wake) {
        awake = true;
        wake();
    }
}

void MidiLogCollector::setWakeUp(std::function<void()> wakeUp)
{
    std::lock_guard<std::mutex> lock(mutex);
    wake = std::move(wakeUp);
    awake = false;
}

std::vector<MidiLogEntry> MidiLogCollector::take()
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<MidiLogEntry> taken(pending.begin(), pending.end());
    pending.clear();
    awake = false;
    return taken;
}

}
