// Reads a Standard MIDI File into seventeen channel tracks and plays them into the song builder.
#include "song/SmfImporter.h"

#include "song/ConversionResult.h"
#include "song/SongBuilder.h"
#include "song/SongEventSink.h"
#include "song/VarLen.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace qel::vkpr::song {

namespace {

// Assembles four bytes high byte first; for example, 00 00 00 06 gives 6.
uint32_t be32(const uint8_t *p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t *p) { return uint16_t(p[0] << 8 | p[1]); }

int channelDataBytes(uint8_t status) { return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2; }

// Data bytes of the system common and real-time statuses a file should not hold but might.
int systemDataBytes(uint8_t status) { return status == 0xF2 ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0; }

// The sink takes uint32_t times, so the merged clock may not pass this value.
constexpr uint64_t MaxSongTime = std::numeric_limits<uint32_t>::max();

} // namespace

// Track 0 collects meta, exclusive and system events; tracks 1..16 collect one MIDI channel each.
SmfImporter::SmfImporter(SongBuilder &builder, SongEventSink &sink)
    : builder(builder), sink(sink), tracks(SongBuilder::TrackCount)
{
}

// Format 2 is refused before any other check. Each MTrk chunk becomes a Source whose first delta
// is already read, and chunks beyond the capped count are never looked at.
int SmfImporter::readHeader(const uint8_t *data, int size)
{
    if (size < 14 || std::memcmp(data, "MThd", 4) != 0)
        return ConversionResult::Malformed;
    if (be16(data + 8) == 2)
        return ConversionResult::Format2;
    const uint32_t headerLength = be32(data + 4);
    if (headerLength < 6 || headerLength > uint32_t(size - 8))
        return ConversionResult::Malformed;
    const int count = std::min<int>(be16(data + 10), MaxSourceTracks);
    division = be16(data + 12);
    // Frame-based (SMPTE) timing has no quarter note to scale from.
    if (division == 0 || (division & 0x8000))
        return ConversionResult::Malformed;

    sources.clear();
    // pos is 64-bit so that adding a chunk length near 4 GiB cannot overflow.
    int64_t pos = 8 + int64_t(headerLength);
    for (int i = 0; i < count; ++i) {
        if (pos + 8 > size || std::memcmp(data + pos, "MTrk", 4) != 0)
            return ConversionResult::Malformed;
        const uint32_t length = be32(data + pos + 4);
        if (length > uint64_t(size - pos - 8))
            return ConversionResult::Malformed;
        Source s;
        s.pos = int(pos + 8);
        s.end = int(pos + 8 + length);
        uint32_t delta = 0;
        // An empty chunk, or one whose first delta cannot be read, becomes an inactive source and
        // yields no events.
        s.active = s.pos < s.end && VarLen::readMsbFirst(data, s.end, s.pos, delta);
        s.remaining = delta;
        sources.push_back(s);
        pos += 8 + int64_t(length);
    }
    return ConversionResult::Success;
}

// The sizing pass only counts bytes into size. The writing pass copies into bytes, which was sized
// from that count; if a copy would not fit, nothing is copied and overflow makes walk return
// Malformed.
void SmfImporter::put(Channel &c, const uint8_t *bytes, int n, bool write)
{
    if (!write) {
        c.size += n;
        return;
    }
    if (c.written + n > int64_t(c.bytes.size())) {
        overflow = true;
        return;
    }
    std::memcpy(c.bytes.data() + c.written, bytes, size_t(n));
    c.written += n;
}

// Reads one event at s.pos and copies it to its channel track, preceded by the delta from that
// track's lastTime to clock. For example, status 0x93 goes to track 4, while every non-channel
// event goes to track 0.
int SmfImporter::readEvent(const uint8_t *data, Source &s, bool write, uint64_t clock)
{
    int p = s.pos;
    const int end = s.end;
    uint8_t status = data[p];
    bool implied = false;
    // A data byte in the status position reuses the source's last channel status and is an error
    // before any has been seen.
    if (status < 0x80) {
        if (s.runningStatus == 0)
            return ConversionResult::Malformed;
        status = s.runningStatus;
        implied = true;
    } else {
        ++p;
    }

    int target = 0;
    if (status < 0xF0) {
        // Only channel statuses set running status; exclusive, meta and system events leave it as
        // it was.
        s.runningStatus = status;
        const int n = channelDataBytes(status);
        if (end - p < n)
            return ConversionResult::Malformed;
        for (int i = 0; i < n; ++i)
            if (data[p + i] >= 0x80)
                return ConversionResult::Malformed;
        p += n;
        target = (status & 0x0F) + 1;
    } else if (status == 0xF0 || status == 0xF7 || status == 0xFF) {
        if (status == 0xFF) {
            if (p >= end)
                return ConversionResult::Malformed;
            ++p;
        }
        // The end of track meta is consumed but not copied, because walk gives every channel track
        // its own end of track at the song end.
        const bool endOfTrack = status == 0xFF && data[p - 1] == 0x2F;
        uint32_t length = 0;
        if (!VarLen::readMsbFirst(data, end, p, length) || length > uint32_t(end - p))
            return ConversionResult::Malformed;
        p += int(length);
        if (endOfTrack) {
            s.pos = p;
            s.active = false;
            return ConversionResult::Success;
        }
    } else {
        // Other system statuses are skipped by their data byte count but still copied to track 0.
        const int n = systemDataBytes(status);
        if (end - p < n)
            return ConversionResult::Malformed;
        p += n;
    }

    Channel &c = tracks[size_t(target)];
    uint8_t delta[5];
    // For example, lastTime 96 and clock 192 write a delta of 96 in one byte.
    put(c, delta, VarLen::writeLsbFirst(delta, uint32_t(clock - c.lastTime)), write);
    if (implied)
        put(c, &status, 1, write);
    // For an explicit status this copy starts at the status byte; for an implied one it starts at
    // the data, after the status written above.
    put(c, data + s.pos, p - s.pos, write);
    c.lastTime = clock;
    s.pos = p;
    return ConversionResult::Success;
}

// Merges all sources in time order. Sources whose wait is used up emit their events at clock; the
// smallest remaining wait becomes the step, and the clock advances by that step rescaled from
// division to 96 ticks per quarter. Both passes start from a copy of sources, so they read the
// input identically.
int SmfImporter::walk(const uint8_t *data, bool write)
{
    std::vector<Source> work = sources;
    for (Channel &c : tracks) {
        c.lastTime = 0;
        c.written = 0;
        if (write)
            c.bytes.assign(size_t(c.size), 0);
        else
            c.size = 0;
    }
    overflow = false;
    uint64_t clock = 0;
    uint64_t carry = 0;
    for (;;) {
        for (Source &s : work) {
            // Sources are served in chunk order, so events at equal times keep chunk order, with
            // earlier chunks first.
            while (s.active && s.remaining <= 0) {
                if (s.pos >= s.end) {
                    s.active = false;
                    break;
                }
                const int r = readEvent(data, s, write, clock);
                if (r != ConversionResult::Success)
                    return r;
                if (!s.active)
                    break;
                uint32_t delta = 0;
                // A chunk that ends or breaks off without an end of track only stops that source.
                if (s.pos >= s.end || !VarLen::readMsbFirst(data, s.end, s.pos, delta)) {
                    s.active = false;
                    break;
                }
                s.remaining = delta;
            }
        }
        int64_t step = 0;
        for (const Source &s : work)
            if (s.active && (step == 0 || s.remaining < step))
                step = s.remaining;
        // After the loop above every active source waits more than zero, so the step is 0 only
        // when no source is active.
        if (step == 0)
            break;
        for (Source &s : work)
            if (s.active)
                s.remaining -= step;
        // The remainder is carried so that many small deltas add up without drift.
        const uint64_t scaled = uint64_t(step) * SongBuilder::TicksPerQuarter + carry;
        clock += scaled / division;
        carry = scaled % division;
        if (clock > MaxSongTime)
            return ConversionResult::Malformed;
    }
    songEnd = clock;
    static const uint8_t endOfTrack[3] = {0xFF, 0x2F, 0x00};
    // Each of the 17 tracks ends with FF 2F 00 at songEnd; an empty track gets one delta of
    // songEnd.
    for (Channel &c : tracks) {
        uint8_t delta[5];
        put(c, delta, VarLen::writeLsbFirst(delta, uint32_t(songEnd - c.lastTime)), write);
        put(c, endOfTrack, 3, write);
        // The writing pass must produce exactly the bytes the sizing pass counted.
        if (write && c.written != c.size)
            return ConversionResult::Malformed;
    }
    return overflow ? ConversionResult::Malformed : ConversionResult::Success;
}

// Hands a channel track to the sink: channel messages whole, exclusive bodies, 3-byte tempos and
// the first two time signature bytes. Other meta and system events are dropped. The result is
// decided at the first end of track.
bool SmfImporter::playTrack(int t)
{
    const std::vector<uint8_t> &b = tracks[size_t(t)].bytes;
    const uint8_t *d = b.data();
    const int end = int(b.size());
    int pos = 0;
    uint64_t time = 0;
    while (pos < end) {
        uint32_t delta = 0;
        if (!VarLen::readLsbFirst(d, end, pos, delta) || pos >= end)
            return false;
        time += delta;
        if (time > MaxSongTime)
            return false;
        const int start = pos;
        const uint8_t status = d[pos++];
        if (status < 0x80)
            return false;
        if (status < 0xF0) {
            const int n = channelDataBytes(status);
            if (end - pos < n)
                return false;
            pos += n;
            sink.channelMessage(uint32_t(time), d + start, 1 + n);
            continue;
        }
        if (status != 0xF0 && status != 0xF7 && status != 0xFF) {
            pos += systemDataBytes(status);
            continue;
        }
        int type = -1;
        if (status == 0xFF) {
            if (pos >= end)
                return false;
            type = d[pos++];
        }
        uint32_t length = 0;
        if (!VarLen::readMsbFirst(d, end, pos, length) || length > uint32_t(end - pos))
            return false;
        const uint8_t *body = d + pos;
        pos += int(length);
        if (status == 0xF0) {
            sink.systemExclusive(uint32_t(time), body, int(length));
        } else if (type == 0x51 && length >= 3) {
            // The tempo is big-endian; for example, 07 A1 20 gives 500000.
            sink.tempo(uint32_t(time), uint32_t(body[0]) << 16 | uint32_t(body[1]) << 8 | body[2]);
        } else if (type == 0x58 && length >= 2) {
            sink.timeSignature(uint32_t(time), body[0], body[1]);
        } else if (type == 0x2F) {
            // A refusal caused by a full builder still returns true, so build reports SongFull
            // rather than Malformed.
            return sink.endTrack(uint32_t(time)) || builder.failed();
        }
    }
    return false; // every channel track ends with FF 2F 00
}

// Plays the 17 channel tracks in order, opening each with beginTrack and then track 0's song
// defaults or a part setup.
int SmfImporter::build(const std::atomic<bool> &abort)
{
    for (int t = 0; t < SongBuilder::TrackCount; ++t) {
        if (abort.load())
            return ConversionResult::Aborted;
        if (!sink.beginTrack(t) || !(t == 0 ? sink.writeSongDefaults() : sink.writePart()))
            return ConversionResult::SongFull;
        if (!playTrack(t))
            return ConversionResult::Malformed;
        if (builder.failed())
            return ConversionResult::SongFull;
    }
    return ConversionResult::Success;
}

// Nothing reaches the sink until the header and both walks have succeeded.
int SmfImporter::run(const uint8_t *data, int size, const std::atomic<bool> &abort)
{
    // Clears bytes and counts left by an earlier run.
    for (Channel &c : tracks)
        c = Channel();
    int r = readHeader(data, size);
    if (r != ConversionResult::Success)
        return r;
    r = walk(data, false);
    if (r != ConversionResult::Success)
        return r;
    r = walk(data, true);
    if (r != ConversionResult::Success)
        return r;
    return build(abort);
}

}
