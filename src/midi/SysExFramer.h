// Cuts whole SysEx messages (F0…F7) out of a MIDI byte stream or out of SysEx fragments.
#pragma once

#include <QByteArray>
#include <QList>

namespace qel::vkpr::midi {

// Real-time bytes (F8–FF) may appear anywhere and are skipped; a stray F0 restarts the message;
// any other status byte aborts it; a message longer than the limit is dropped whole. Only complete
// messages ever come out, never pieces.
class SysExFramer
{
public:
    static constexpr int DefaultMaxLength = 1 << 20;

    explicit SysExFramer(int maxLength = DefaultMaxLength);

    // Feeds bytes; returns the messages completed by them, oldest first.
    QList<QByteArray> feed(const char *data, int size);
    QList<QByteArray> feed(const QByteArray &bytes) { return feed(bytes.constData(), bytes.size()); }
    // Drops a message in progress (e.g. when a non-SysEx event interrupts it).
    void abort();
    bool inMessage() const { return state != State::Idle; }
    // Messages dropped so far because they were broken or too long.
    int droppedCount() const { return dropped; }

private:
    enum class State { Idle, Collecting, Overflow };

    int maxLength;
    State state = State::Idle;
    QByteArray buffer;
    int dropped = 0;
};

}
