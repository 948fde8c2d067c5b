// Small builders for hand-made MIDI file fixtures and readers of converted songs, shared by the song tests.
#pragma once

#include "song/SongReader.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace songtest {

// A MIDI file quantity, most significant group first.
QByteArray vlq(uint32_t value);
// One event: delta time then the bytes as given.
QByteArray ev(uint32_t delta, std::initializer_list<int> bytes);
QByteArray meta(uint32_t delta, int type, const QByteArray &data);
QByteArray sysex(uint32_t delta, std::initializer_list<int> bytesAfterF0);
QByteArray endOfTrack(uint32_t delta = 0);
// A track chunk around events (an end of track is appended unless withEnd is false).
QByteArray mtrk(const QByteArray &events, bool withEnd = true);
// A whole file; the track count in the header is tracks.size() unless headerTracks is given.
QByteArray smf(int format, int division, const QList<QByteArray> &tracks, int headerTracks = -1);

using Element = qel::vkpr::song::SongReader::Element;
// Reads a converted song (failing the test when it is malformed).
qel::vkpr::song::SongReader readSong(const QByteArray &song);
// Elements with code in track (code −1: all).
std::vector<Element> elements(const QByteArray &song, int track, int code);
// Note elements (codes 0-127) per track.
std::vector<int> noteCounts(const QByteArray &song);

}
