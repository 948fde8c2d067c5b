// Small builders for hand-made MIDI file fixtures and readers of converted songs.
#include "song_helper.h"

#include <QTest>

using qel::vkpr::song::SongReader;

namespace songtest {

// Emits the low 7 bits first, then prepends each higher group with bit 7 set. For 200: 0x48 first,
// value becomes 1, 0x81 is prepended, giving 81 48. Zero gives the single byte 00.
QByteArray vlq(uint32_t value)
{
    QByteArray out(1, char(value & 0x7F));
    while (value >>= 7)
        out.prepend(char(0x80 | (value & 0x7F)));
    return out;
}

// Nothing is checked, so callers can write running status or invalid bytes on purpose.
QByteArray ev(uint32_t delta, std::initializer_list<int> bytes)
{
    QByteArray out = vlq(delta);
    for (int b : bytes)
        out.append(char(b));
    return out;
}

QByteArray meta(uint32_t delta, int type, const QByteArray &data)
{
    return vlq(delta) + char(0xFF) + char(type) + vlq(uint32_t(data.size())) + data;
}

// The length counts only the listed bytes, so a closing F7 is present only when the caller lists
// it.
QByteArray sysex(uint32_t delta, std::initializer_list<int> bytesAfterF0)
{
    QByteArray body;
    for (int b : bytesAfterF0)
        body.append(char(b));
    return vlq(delta) + char(0xF0) + vlq(uint32_t(body.size())) + body;
}

QByteArray endOfTrack(uint32_t delta)
{
    return meta(delta, 0x2F, QByteArray());
}

// Writes the low `bytes` bytes of v, most significant first; higher bits are dropped.
static QByteArray be(uint32_t v, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char(v >> (8 * i)));
    return out;
}

QByteArray mtrk(const QByteArray &events, bool withEnd)
{
    const QByteArray body = withEnd ? events + endOfTrack() : events;
    return "MTrk" + be(uint32_t(body.size()), 4) + body;
}

// The header chunk length is always 6. Each track goes through mtrk, which appends its end of
// track. A headerTracks value that disagrees with the chunk count lets tests build broken files.
QByteArray smf(int format, int division, const QList<QByteArray> &tracks, int headerTracks)
{
    QByteArray out = "MThd" + be(6, 4) + be(uint32_t(format), 2)
        + be(uint32_t(headerTracks < 0 ? tracks.size() : headerTracks), 2) + be(uint32_t(division), 2);
    for (const QByteArray &t : tracks)
        out += mtrk(t);
    return out;
}

// qFail records the failure but cannot leave the calling test, so the reader is still returned and
// the caller keeps running.
SongReader readSong(const QByteArray &song)
{
    SongReader r;
    if (!r.read(song))
        QTest::qFail(qPrintable("converted song is malformed: " + r.error()), __FILE__, __LINE__);
    return r;
}

// Returns an empty list when the song does not read or track is past the last one. A negative code
// keeps every element.
std::vector<Element> elements(const QByteArray &song, int track, int code)
{
    std::vector<Element> out;
    SongReader r;
    if (!r.read(song) || track >= int(r.tracks().size()))
        return out;
    for (const Element &e : r.tracks()[size_t(track)].elements)
        if (code < 0 || e.code == code)
            out.push_back(e);
    return out;
}

// Codes below 128 count as notes. There is one count per track, track 0 included, and an empty
// vector for an unreadable song.
std::vector<int> noteCounts(const QByteArray &song)
{
    std::vector<int> out;
    SongReader r;
    if (!r.read(song))
        return out;
    for (const auto &t : r.tracks()) {
        int n = 0;
        for (const Element &e : t.elements)
            n += e.code < 128 ? 1 : 0;
        out.push_back(n);
    }
    return out;
}

}
