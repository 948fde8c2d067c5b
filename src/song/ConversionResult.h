// Result codes of a song conversion.
#pragma once

namespace qel::vkpr::song {

struct ConversionResult
{
    enum T {
        Success = 0,
        Malformed = -1,    // missing "MThd"/"MTrk"/"CMLF", a length running past its chunk, a bad event
        Format2 = -2,      // MIDI file of format 2 (independent sequences)
        SongFull = -3,     // the song builder ran out of room
        TooLarge = -4,     // the input is larger than the input buffer; refused before copying
        ReadFailed = -5,   // the file could not be read
        Aborted = 1,       // the abort flag ended the conversion at a track boundary
    };
};

}
