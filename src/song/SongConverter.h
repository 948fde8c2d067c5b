// Converts Standard MIDI Files and older song files into the keyboard's song format.
#pragma once

#include "song/ConversionResult.h"

#include <QByteArray>
#include <QString>

namespace qel::vkpr::song {

class SongConverter
{
public:
    // Both working buffers hold this many bytes; a larger input is refused before it is copied.
    static constexpr int BufferSize = 0x50000;
    static constexpr int PendingNameLimit = 32;

    enum class Kind { None, StandardMidiFile, OlderSongFile };

    struct Output
    {
        int result = ConversionResult::Malformed; // ConversionResult::T
        QByteArray song;                          // the converted song; empty unless result is 0
        QByteArray name;                          // the 12-byte name field written into the song
        bool nearFull = false;                    // fewer than 816 bytes were left in the song buffer
        QString reason;                           // one line for the user when result is not 0
    };

    // "mid"/"smf" → StandardMidiFile, "cmf"/"cm2" → OlderSongFile (case-insensitive), else None.
    static Kind kindForPath(const QString &path);

    // Reads and converts the file; the kind comes from its suffix. Conversions never overlap:
    // a second caller waits for the first.
    static Output convertFile(const QString &path);
    // Converts bytes already read; fileName gives the song name (MIDI files) and nothing else.
    static Output convertBytes(const QByteArray &bytes, Kind kind, const QString &fileName);

    // The pending song name for a dropped file: its base name followed by ".CMF", local 8-bit,
    // at most 32 bytes.
    static QByteArray pendingNameFor(const QString &fileName);
    // The 12-byte name field from a pending name: its first 12 bytes, zeros from the first "." on.
    static QByteArray nameField(const QByteArray &pendingName);

    // Ends the running conversion at its next track boundary with result 1.
    static void requestAbort();

    static QString describe(int result);
};

}
