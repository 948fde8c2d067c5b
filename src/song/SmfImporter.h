// Reads a Standard MIDI File, spreads its events over seventeen channel tracks (in 96 ticks per
// quarter, running status written out) and plays those tracks into the song builder.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qel::vkpr::song {

class SongEventSink;
class SongBuilder;

class SmfImporter
{
public:
    static constexpr int MaxSourceTracks = 18;

    SmfImporter(SongBuilder &builder, SongEventSink &sink);
    // Returns a ConversionResult::T code.
    int run(const uint8_t *data, int size, const std::atomic<bool> &abort);

    // The intermediate channel track t (0-16) after run(): LSB-first deltas and explicit statuses.
    const std::vector<uint8_t> &channelTrack(int t) const { return tracks[size_t(t)].bytes; }

private:
    struct Source
    {
        int pos = 0;
        int end = 0;
        bool active = false;
        int64_t remaining = 0;
        uint8_t runningStatus = 0;
    };
    struct Channel
    {
        std::vector<uint8_t> bytes;
        int64_t size = 0;      // bytes counted by the sizing pass
        uint64_t lastTime = 0; // song time of the last event written
        int64_t written = 0;
    };

    int readHeader(const uint8_t *data, int size);
    int walk(const uint8_t *data, bool write);
    int readEvent(const uint8_t *data, Source &s, bool write, uint64_t clock);
    void put(Channel &c, const uint8_t *bytes, int n, bool write);
    int build(const std::atomic<bool> &abort);
    bool playTrack(int t);

    SongBuilder &builder;
    SongEventSink &sink;
    std::vector<Source> sources;
    std::vector<Channel> tracks;
    uint32_t division = 0;
    uint64_t songEnd = 0;
    bool overflow = false;
};

}
