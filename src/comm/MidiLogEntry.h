// One SysEx message as the MIDI log and the trace keep it: fixed in size whatever the message's
// length, with what it names (category, area, parameter) read when it passed.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>

namespace qel::vkpr::data {
class DataCategory;
}

namespace qel::vkpr::comm {

struct MidiLogEntry
{
    // Parameter and control messages fit whole; of a longer one (bulk data) the start and the end are
    // kept, which hold its header and its checksum.
    static constexpr int KeptWhole = 48;
    static constexpr int HeadBytes = 24;
    static constexpr int TailBytes = 6;
    static_assert(HeadBytes + TailBytes <= KeptWhole, "the cut form must fit the kept bytes");

    // The category the message names as the current keyboard knows it, else null (see `category`).
    const data::DataCategory *named = nullptr;
    qint64 msecsSinceEpoch = 0;
    int length = 0;
    // The area as the user numbers it when `named` is set, else the index on the wire; -1 for none.
    int area = -1;
    qint16 category = -1;  // category byte, -1 when the message names none
    qint16 parameter = -1; // parameter id of IPR/IPS
    qint16 type = -1;      // type byte, -1 for a message that is not in our frame
    bool sent = false;
    quint8 kept = 0;       // bytes used in `bytes`: the whole message, or the head then the tail
    std::array<unsigned char, KeptWhole> bytes{};

    bool isCut() const { return length > KeptWhole; }

    // Reads the message's frame and fields; the area number comes from the current keyboard profile.
    static MidiLogEntry capture(bool sent, const QByteArray &message, qint64 msecsSinceEpoch);
};

}
