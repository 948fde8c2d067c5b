// Turns the MIDI events of one song track into song elements: notes with their lengths, controllers,
// program changes, registered parameters, system exclusive and tempo/time signature messages.
#pragma once

#include "song/ElementArgs.h"

#include <array>
#include <cstdint>

namespace qel::vkpr::song {

class SongBuilder;

class SongEventSink
{
public:
    explicit SongEventSink(SongBuilder &builder);

    // Opens track (0 to 16) with its name element "No Name"; forgets the previous track's state.
    bool beginTrack(int track);
    // Song-level defaults at the start of track 0 of an imported MIDI file.
    bool writeSongDefaults();
    // The part element of a channel track.
    bool writePart();

    // A channel voice message (status 0x80-0xEF and its data bytes) at time (96 ticks per quarter).
    void channelMessage(uint32_t time, const uint8_t *msg, int size);
    // A system exclusive message: the bytes after F0 (usually ending with F7).
    void systemExclusive(uint32_t time, const uint8_t *data, int size);
    void tempo(uint32_t time, uint32_t microsecondsPerQuarter);
    void timeSignature(uint32_t time, int numerator, int denominatorExponent);
    // Ends the notes still sounding and writes the end of track element.
    bool endTrack(uint32_t time);

    int part() const { return track + 4; }

private:
    struct Pending
    {
        int offset = -1; // payload offset in the song, -1 when the slot is free
        uint32_t start = 0;
        uint32_t order = 0;
        ElementArgs args;
    };
    static constexpr int SlotsPerNote = 4;

    void add(uint32_t time, int code, const ElementArgs &args);
    void noteOn(uint32_t time, int note, int velocity);
    void noteOff(uint32_t time, int note);
    void close(Pending &p, int note, uint32_t time);
    void allNotesOff(uint32_t time);
    void controller(uint32_t time, int number, int value);
    void dataEntry(uint32_t time, int number, int value);
    void pitchBend(uint32_t time, int value);
    void pressure(uint32_t time, int value);

    SongBuilder &builder;
    int track = -1;
    std::array<std::array<Pending, SlotsPerNote>, 128> pending;
    std::array<uint8_t, 128> rotation{};
    uint32_t noteOrder = 0;
    int bankMsb = 0, bankLsb = 0;
    int velocityPrefix = -1;
    int paramMsb = 127, paramLsb = 127;
    bool registeredSelected = false;
    std::array<int, 6> registeredValue{}; // 14-bit data entry value per registered parameter 0-5
    int lastBend = 8192, lastPressure = 0;
    std::array<int, 128> lastController{};
};

}
