// Variable-length quantities: the song's own least-significant-first form and the MIDI file's form.
#pragma once

#include <cstdint>

namespace qel::vkpr::song {

class VarLen
{
public:
    // Bytes the least-significant-first form of value takes (1 to 5).
    static int size(uint32_t value);
    // Writes value least significant 7-bit group first; returns the bytes written.
    static int writeLsbFirst(uint8_t *out, uint32_t value);
    // Reads the least-significant-first form at pos (at most 5 bytes, never past end).
    // Returns false when the quantity runs past end or is longer than 5 bytes.
    static bool readLsbFirst(const uint8_t *data, int end, int &pos, uint32_t &value);
    // Reads a MIDI file quantity (most significant group first, at most 4 bytes); a quantity whose
    // fourth byte still has bit 7 set reads as 0. Returns false when it runs past end.
    static bool readMsbFirst(const uint8_t *data, int end, int &pos, uint32_t &value);
};

}
