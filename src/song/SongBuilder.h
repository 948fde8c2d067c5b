// Lays out a keyboard song: the header, seventeen "TRAK" chunks and their element streams, in a
// caller-owned buffer of fixed capacity.
#pragma once

#include "song/ElementArgs.h"

#include <QByteArray>

#include <cstdint>

namespace qel::vkpr::song {

class SongBuilder
{
public:
    static constexpr int TrackCount = 17;
    static constexpr int TicksPerQuarter = 96;
    static constexpr int HeaderSize = 41;     // "CMFF", length, 33 header bytes
    static constexpr int HeaderLength = 33;
    static constexpr int TrackHeaderSize = 12; // "TRAK", reserved word, length
    static constexpr int EmptyTrackSize = 15;
    static constexpr int TemplateSize = HeaderSize + TrackCount * EmptyTrackSize; // 296
    static constexpr int NameOffset = 13;
    static constexpr int NameSize = 12;
    static constexpr int NearFullMargin = 816;

    // buffer must hold capacity bytes and outlive the builder.
    SongBuilder(uint8_t *buffer, int capacity);

    // Starts again from the empty song.
    void reset();

    // Opens track (0 to 16); tracks are opened in increasing order, skipped ones stay empty.
    // An open track is closed first at its last element's time.
    bool beginTrack(int track);
    int currentTrack() const { return track; }

    // Appends one element at the absolute time (96 ticks per quarter) to the open track.
    // Refused (false, failed() set) when it would not leave room to finish the song.
    bool addElement(uint32_t time, int code, const ElementArgs &args);
    // Element 129 with 12 raw name bytes (shorter names are padded with spaces).
    bool addTrackName(uint32_t time, const QByteArray &name);
    // Appends a note element; returns the offset of its payload for rewriteNote(), or -1.
    int addNote(uint32_t time, int note, const ElementArgs &args);
    // Rewrites the payload at offset with args, its length in the 15-bit form (same size as the
    // pending note written by addNote with length LengthPending).
    void rewriteNote(int offset, int note, const ElementArgs &args);
    // Writes the end of track element at time and closes the track.
    bool endTrack(uint32_t time);

    // Writes 12 name bytes into the header's name field.
    void setName(const QByteArray &name12);
    // Stores a value in one of the header's settings fields at absolute offset (little-endian, size bytes).
    void setHeaderValue(int offset, uint32_t value, int size);

    // Closes the song (empty chunks for tracks never opened) and returns its size.
    int finish();

    bool failed() const { return refused; }
    bool nearFull() const { return almostFull; }
    // The size the song would have if finished now.
    int projectedSize() const;
    const uint8_t *data() const { return buf; }

private:
    bool reserve(int bytes);
    void writeElement(uint32_t time, int code, const uint8_t *payload, int payloadSize);
    void appendEmptyTrack();
    int pendingTail() const;

    uint8_t *buf;
    int capacity;
    int used = 0;
    int track = -1;        // open track, -1 before the first
    int trackStart = -1;   // offset of the open track's chunk, -1 when none is open
    int nextTrack = 0;     // first track whose chunk is not written yet
    uint32_t lastTime = 0; // time of the open track's last element
    bool refused = false;
    bool almostFull = false;
};

}
