// Reads an older song file of the keyboard family (90-byte header, "CMLF" data) and replays its
// tracks into the song builder.
#pragma once

#include <atomic>
#include <cstdint>

namespace qel::vkpr::song {

class SongBuilder;
class SongEventSink;

class OlderSongImporter
{
public:
    static constexpr int HeaderSize = 90;
    static constexpr int TrackRecordSize = 12;

    OlderSongImporter(SongBuilder &builder, SongEventSink &sink);
    // Returns a ConversionResult::T code.
    int run(const uint8_t *data, int size, const std::atomic<bool> &abort);

private:
    struct Track
    {
        int number = 0;
        int bank = 0, program = 0, pan = 0, reverb = 0, chorus = 0, volume = 0;
        int events = 0, eventsEnd = 0;
    };
    int parse(const uint8_t *data, int size);
    bool scanEvents(const uint8_t *data, const Track &t, uint64_t &endTime) const;
    void replayEvents(const uint8_t *data, const Track &t);

    SongBuilder &builder;
    SongEventSink &sink;
    uint32_t settings[3] = {};
    int numerator = 4, exponent = 2;
    bool generalMidi = false;
    Track tracks[16];
    int trackCount = 0;
    uint64_t songEnd = 0;
};

}
