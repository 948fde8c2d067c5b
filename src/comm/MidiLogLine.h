// How a logged SysEx message reads: the same words in the window's MIDI log, in its saved text and
// in the command-line trace.
#pragma once

#include <QString>

namespace qel::vkpr::comm {

struct MidiLogEntry;

class MidiLogLine
{
public:
    // ">" sent to the keyboard, "<" received.
    static QString direction(const MidiLogEntry &entry);
    // Local time of day with milliseconds: "14:03:27.418".
    static QString time(const MidiLogEntry &entry);
    // "HBS", "ACK", …; "type 7" for a type byte we do not use; "other" for a message not in our frame.
    static QString type(const MidiLogEntry &entry);
    // "RHYTHM 3", "RHYTHM 3 p176", "SYSTEM p174"; "#N" instead of the area number when the current
    // keyboard does not hold the category; empty for a message that names nothing.
    static QString place(const MidiLogEntry &entry);
    static QString length(const MidiLogEntry &entry);
    // Upper-case hex; a long message as its head, "…", and its last bytes.
    static QString bytes(const MidiLogEntry &entry);

    // The columns above, in order, as one line without a line break.
    static QString text(const MidiLogEntry &entry);
};

}
