// Lays out a keyboard song: the header, seventeen "TRAK" chunks and their element streams.
#include "song/SongBuilder.h"

#include "song/ElementCatalogue.h"
#include "song/VarLen.h"

#include <cstring>

namespace qel::vkpr::song {

namespace {

const uint8_t headerTemplate[SongBuilder::HeaderSize] = {
    'C', 'M', 'F', 'F', 33, 0, 0, 0,
    0x03, 0x04, 0x00, 0x01,
    0x05, 'N', 'o', ' ', 'T', 'i', 't', 'l', 'e', ' ', ' ', ' ', ' ',
    0x06, 0x11, 0x09, 0x00, 0x0A, 0x03, 0x0B, 0x03, 0x0C, 0x00,
    0x0F, 0x00, 0x00, 0x10, 0x00, 0x00};

const uint8_t emptyTrack[SongBuilder::EmptyTrackSize] = {
    'T', 'R', 'A', 'K', 0, 0, 0, 0, 3, 0, 0, 0, 0x00, 0x80, 0x01};

void putLe32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// The end of track element with the longest delta: 5 delta bytes and 2 code bytes.
constexpr int ClosingReserve = 7;

} // namespace

SongBuilder::SongBuilder(uint8_t *buffer, int capacity) : buf(buffer), capacity(capacity)
{
    reset();
}

void SongBuilder::reset()
{
    used = 0;
    track = -1;
    trackStart = -1;
    nextTrack = 0;
    lastTime = 0;
    refused = capacity < TemplateSize;
    almostFull = false;
    if (refused)
        return;
    std::memcpy(buf, headerTemplate, HeaderSize);
    used = HeaderSize;
    // The empty tracks stay virtual until finish(), so the image reads as the template throughout.
    for (int t = 0; t < TrackCount; ++t)
        std::memcpy(buf + HeaderSize + t * EmptyTrackSize, emptyTrack, EmptyTrackSize);
    almostFull = capacity - TemplateSize < NearFullMargin;
}

int SongBuilder::pendingTail() const
{
    // Every chunk not written yet will be an empty track; an open track still needs its closing.
    return (TrackCount - nextTrack) * EmptyTrackSize + (trackStart >= 0 ? ClosingReserve : 0);
}

int SongBuilder::projectedSize() const
{
    return used + (TrackCount - nextTrack) * EmptyTrackSize;
}

bool SongBuilder::reserve(int bytes)
{
    if (refused)
        return false;
    if (used + bytes + pendingTail() > capacity) {
        refused = true;
        return false;
    }
    if (capacity - (used + bytes + (TrackCount - nextTrack) * EmptyTrackSize) < NearFullMargin)
        almostFull = true;
    return true;
}

void SongBuilder::appendEmptyTrack()
{
    std::memcpy(buf + used, emptyTrack, EmptyTrackSize);
    used += EmptyTrackSize;
    ++nextTrack;
}

bool SongBuilder::beginTrack(int t)
{
    if (t < nextTrack || t >= TrackCount || used == 0)
        return false;
    if (trackStart >= 0)
        endTrack(lastTime);
    // Room for the chunk header comes out of the empty chunk reserved for this track.
    while (nextTrack < t)
        appendEmptyTrack();
    // An open track needs its header and closing element, a little more than its empty chunk.
    if (refused || used + TrackHeaderSize + ClosingReserve + (TrackCount - t - 1) * EmptyTrackSize > capacity) {
        refused = true;
        return false;
    }
    track = t;
    trackStart = used;
    std::memcpy(buf + used, emptyTrack, TrackHeaderSize);
    used += TrackHeaderSize;
    ++nextTrack;
    lastTime = 0;
    return true;
}

void SongBuilder::writeElement(uint32_t time, int code, const uint8_t *payload, int payloadSize)
{
    const uint32_t delta = time > lastTime ? time - lastTime : 0;
    if (time > lastTime)
        lastTime = time;
    used += VarLen::writeLsbFirst(buf + used, delta);
    used += ElementCatalogue::writeCode(buf + used, code);
    std::memcpy(buf + used, payload, size_t(payloadSize));
    used += payloadSize;
}

bool SongBuilder::addElement(uint32_t time, int code, const ElementArgs &args)
{
    if (trackStart < 0 || code < 0 || code == ElementCatalogue::TrackName)
        return false;
    uint8_t payload[ElementCatalogue::MaxElementSize];
    const int n = ElementCatalogue::packPayload(payload, code, args);
    const uint32_t delta = time > lastTime ? time - lastTime : 0;
    if (!reserve(VarLen::size(delta) + ElementCatalogue::codeSize(code) + n))
        return false;
    writeElement(time, code, payload, n);
    return true;
}

bool SongBuilder::addTrackName(uint32_t time, const QByteArray &name)
{
    if (trackStart < 0)
        return false;
    uint8_t payload[ElementCatalogue::RawNameSize];
    std::memset(payload, ' ', sizeof payload);
    std::memcpy(payload, name.constData(), size_t(qMin(name.size(), ElementCatalogue::RawNameSize)));
    const uint32_t delta = time > lastTime ? time - lastTime : 0;
    if (!reserve(VarLen::size(delta) + 2 + ElementCatalogue::RawNameSize))
        return false;
    writeElement(time, ElementCatalogue::TrackName, payload, ElementCatalogue::RawNameSize);
    return true;
}

int SongBuilder::addNote(uint32_t time, int note, const ElementArgs &args)
{
    if (trackStart < 0 || note < 0 || note > 127)
        return -1;
    uint8_t payload[ElementCatalogue::MaxElementSize];
    const int n = ElementCatalogue::packPayload(payload, note, args);
    const uint32_t delta = time > lastTime ? time - lastTime : 0;
    if (!reserve(VarLen::size(delta) + 1 + n))
        return -1;
    writeElement(time, note, payload, n);
    return used - n;
}

void SongBuilder::rewriteNote(int offset, int note, const ElementArgs &args)
{
    uint8_t payload[ElementCatalogue::MaxElementSize];
    const int n = ElementCatalogue::packPayload(payload, note, args, true);
    // Only a payload of unchanged size may replace the pending one; the caller keeps the other values.
    if (offset < HeaderSize || offset + n > used || buf[offset - 1] != note)
        return;
    std::memcpy(buf + offset, payload, size_t(n));
}

bool SongBuilder::endTrack(uint32_t time)
{
    if (trackStart < 0)
        return false;
    // ClosingReserve was kept free for this element, so it always fits.
    const uint8_t none[1] = {0};
    writeElement(time, ElementCatalogue::EndOfTrack, none, 0);
    putLe32(buf + trackStart + 8, uint32_t(used - trackStart - TrackHeaderSize));
    trackStart = -1;
    return !refused;
}

void SongBuilder::setName(const QByteArray &name12)
{
    if (used == 0)
        return;
    std::memset(buf + NameOffset, 0, NameSize);
    std::memcpy(buf + NameOffset, name12.constData(), size_t(qMin(name12.size(), NameSize)));
}

void SongBuilder::setHeaderValue(int offset, uint32_t value, int size)
{
    if (used == 0 || offset < 8 || offset + size > HeaderSize)
        return;
    for (int i = 0; i < size; ++i)
        buf[offset + i] = uint8_t(value >> (8 * i));
}

int SongBuilder::finish()
{
    if (used == 0)
        return 0;
    if (trackStart >= 0)
        endTrack(lastTime);
    while (nextTrack < TrackCount)
        appendEmptyTrack();
    return used;
}

}
