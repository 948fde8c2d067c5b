/*
 * Frames SysEx through three states: Idle ignores data bytes, Collecting appends them, and
 * Overflow discards them until the closing F7. State and buffer carry over between feed() calls,
 * so one message may span several.
 */
#include "midi/SysExFramer.h"

namespace qel::vkpr::midi {

// Below 2 there would be no room for both F0 and F7.
SysExFramer::SysExFramer(int maxLength) : maxLength(maxLength < 2 ? 2 : maxLength)
{
}

void SysExFramer::abort()
{
    // Only a message still being collected counts here; an overflowed one was counted when it
    // overflowed.
    if (state == State::Collecting)
        ++dropped;
    state = State::Idle;
    buffer.clear();
}

QList<QByteArray> SysExFramer::feed(const char *data, int size)
{
    QList<QByteArray> messages;
    for (int i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte >= 0xF8)
            continue;
        if (byte == 0xF0) {
            abort();
            state = State::Collecting;
            buffer.append(char(byte));
            continue;
        }
        if (byte == 0xF7) {
            if (state == State::Collecting) {
                buffer.append(char(byte));
                messages.append(buffer);
                buffer.clear();
                state = State::Idle;
            } else if (state == State::Overflow) {
                state = State::Idle;
            }
            continue;
        }
        if (byte & 0x80) {
            abort();
            continue;
        }
        if (state == State::Collecting) {
            // Room must stay for the closing F7.
            if (buffer.size() + 1 >= maxLength) {
                ++dropped;
                buffer.clear();
                state = State::Overflow;
            } else {
                buffer.append(char(byte));
            }
        }
    }
    return messages;
}

}
