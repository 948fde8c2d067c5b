// Reads an older song file of the keyboard family and replays its tracks into the song builder.
#include "song/OlderSongImporter.h"

#include "song/ConversionResult.h"
#include "song/SongBuilder.h"
#include "song/SongEventSink.h"
#include "song/VarLen.h"

#include <algorithm>
#include <cstring>

namespace qel::vkpr::song {

namespace {

// Assembles four bytes low byte first; for example, bytes 01 02 00 00 give 513.
uint32_t le32(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Program change (Cx) and channel pressure (Dx) carry one data byte, and every other channel
// status carries two; for example, 0x93 gives 2 and 0xC3 gives 1.
int channelDataBytes(uint8_t status) { return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2; }

// Header fields of the song that take the three settings of the older header.
constexpr int SettingOffsets[3] = {34, 36, 39};
// setHeaderValue stores only this many low bytes of each settings word, so higher bytes of
// settings[] are dropped.
constexpr int SettingSizes[3] = {1, 2, 2};

// The data block is expected right after the 90-byte header, so "CMLF" must sit at offset 90.
constexpr int DataOffset = OlderSongImporter::HeaderSize;
constexpr int FixedDataSize = 12; // "CMLF", length, numerator, exponent, flags, track count

} // namespace

OlderSongImporter::OlderSongImporter(SongBuilder &builder, SongEventSink &sink) : builder(builder), sink(sink) {}

// Fills every member that run() uses and checks every track's events with scanEvents. It returns
// Malformed before anything reaches the builder or the sink.
int OlderSongImporter::parse(const uint8_t *data, int size)
{
    if (size < DataOffset + FixedDataSize || std::memcmp(data + DataOffset, "CMLF", 4) != 0)
        return ConversionResult::Malformed;
    // The three little-endian words at header offsets 70, 74 and 78 lie inside the 90 bytes
    // guaranteed by the size check above.
    for (int i = 0; i < 3; ++i)
        settings[i] = le32(data + 70 + 4 * i);
    const uint32_t length = le32(data + DataOffset + 4);
    // The length word counts the bytes after the tag and itself. It must fit in what the file
    // holds after them and cover at least the four fixed bytes; for example, a 110-byte file
    // allows a length of at most 12.
    if (length > uint32_t(size - DataOffset - 8) || length < FixedDataSize - 8)
        return ConversionResult::Malformed;
    const int end = DataOffset + 8 + int(length);
    const uint8_t *d = data + DataOffset;
    numerator = d[8];
    // Only three bits are kept, so the 1 << exponent passed in run() lies between 1 and 128.
    exponent = d[9] & 0x07;
    generalMidi = d[10] & 0x01;
    trackCount = d[11];
    // tracks[] holds 16 records, so a larger count would overrun it.
    if (trackCount > 16)
        return ConversionResult::Malformed;
    int pos = DataOffset + FixedDataSize;
    int previous = 0;
    songEnd = 0;
    for (int i = 0; i < trackCount; ++i) {
        if (end - pos < TrackRecordSize)
            return ConversionResult::Malformed;
        const uint8_t *r = data + pos;
        Track &t = tracks[i];
        t.number = r[0];
        // previous starts at 0 and must strictly rise, so track numbers lie in 1..16 with no
        // duplicates and in increasing order.
        if (t.number <= previous || t.number > 16)
            return ConversionResult::Malformed;
        previous = t.number;
        // Two 7-bit bytes form the bank; for example, r[1]=1 and r[2]=5 give 133.
        t.bank = (r[1] & 0x7F) * 128 + (r[2] & 0x7F);
        t.program = r[3] & 0x7F;
        t.pan = int8_t(r[4]);
        t.reverb = r[5] & 0x7F;
        t.chorus = r[6] & 0x7F;
        t.volume = r[7] & 0x7F;
        const uint32_t events = le32(r + 8);
        pos += TrackRecordSize;
        if (events > uint32_t(end - pos))
            return ConversionResult::Malformed;
        t.events = pos;
        t.eventsEnd = pos + int(events);
        pos = t.eventsEnd;
        uint64_t trackEnd = 0;
        // The scan proves the stream well formed so replayEvents can walk it without checks.
        if (!scanEvents(data, t, trackEnd))
            return ConversionResult::Malformed;
        // Every track is later closed at this latest end time, so all tracks end together.
        songEnd = std::max(songEnd, trackEnd);
    }
    return ConversionResult::Success;
}

// Walks LSB-first deltas, status bytes and data bytes, rejecting truncation, running status,
// system statuses, data bytes of 0x80 or more and times beyond 32 bits. endTime is the time of the
// last event read; bytes after the end of track event are ignored.
bool OlderSongImporter::scanEvents(const uint8_t *data, const Track &t, uint64_t &endTime) const
{
    int pos = t.events;
    uint64_t time = 0;
    while (pos < t.eventsEnd) {
        uint32_t delta = 0;
        if (!VarLen::readLsbFirst(data, t.eventsEnd, pos, delta) || pos >= t.eventsEnd)
            return false;
        time += delta;
        // Times are handed on as uint32_t, so a larger sum is rejected.
        if (time > 0xFFFFFFFFu)
            return false;
        const uint8_t status = data[pos++];
        if (status == 0xFF) {
            // Only the end of track meta event belongs in these tracks.
            if (t.eventsEnd - pos < 2 || data[pos] != 0x2F || data[pos + 1] != 0)
                return false;
            pos += 2;
            break;
        }
        if (status < 0x80 || status >= 0xF0)
            return false;
        const int n = channelDataBytes(status);
        if (t.eventsEnd - pos < n)
            return false;
        for (int i = 0; i < n; ++i)
            if (data[pos + i] >= 0x80)
                return false;
        pos += n;
    }
    endTime = time;
    return true;
}

// Repeats scanEvents' walk without checks and sends each channel message, status byte included, at
// its absolute time. It must only run on a track that parse() has already scanned.
void OlderSongImporter::replayEvents(const uint8_t *data, const Track &t)
{
    int pos = t.events;
    uint64_t time = 0;
    while (pos < t.eventsEnd) {
        uint32_t delta = 0;
        VarLen::readLsbFirst(data, t.eventsEnd, pos, delta);
        time += delta;
        const uint8_t status = data[pos++];
        if (status == 0xFF)
            break;
        const int n = channelDataBytes(status);
        sink.channelMessage(uint32_t(time), data + pos - 1, 1 + n);
        pos += n;
    }
}

// Order matters: parse() runs first, then the header settings, then the conductor track 0, then
// each source track in file order. The abort flag is checked before each track.
int OlderSongImporter::run(const uint8_t *data, int size, const std::atomic<bool> &abort)
{
    int r = parse(data, size);
    if (r != ConversionResult::Success)
        return r;
    for (int i = 0; i < 3; ++i)
        builder.setHeaderValue(SettingOffsets[i], settings[i], SettingSizes[i]);

    const uint32_t end = uint32_t(songEnd);
    if (abort.load())
        return ConversionResult::Aborted;
    // For example, exponent 2 and numerator 3 give element 130 the values {4, 3}. Element 165 is
    // added only when bit 0 of the flags byte is set.
    if (!sink.beginTrack(0) || !builder.addElement(0, 130, {1 << exponent, numerator})
        || (generalMidi && !builder.addElement(0, 165, {0})) || !sink.endTrack(end))
        return ConversionResult::SongFull;
    for (int i = 0; i < trackCount; ++i) {
        const Track &t = tracks[i];
        if (abort.load())
            return ConversionResult::Aborted;
        // Track numbers 1..16 map to parts 5..20.
        const int part = t.number + 4;
        // Pan is signed around 0 and is shifted and clamped into 0..127; for example, -64 gives 0,
        // 10 gives 74 and 100 gives 127.
        const bool started = sink.beginTrack(t.number) && builder.addElement(0, 292, {part, 0})
            && builder.addElement(0, 132, {part, t.bank, t.program})
            && builder.addElement(0, 135, {part, std::clamp(t.pan + 64, 0, 127)})
            && builder.addElement(0, 142, {part, t.reverb}) && builder.addElement(0, 143, {part, t.chorus})
            && builder.addElement(0, 145, {part, t.volume});
        if (!started)
            return ConversionResult::SongFull;
        // replayEvents reports nothing; only the result of endTrack is checked after it.
        replayEvents(data, t);
        if (!sink.endTrack(end))
            return ConversionResult::SongFull;
    }
    return ConversionResult::Success;
}

}
