// Payload layout of every song element code, and the bit-field packing of payloads.
#pragma once

#include "song/ElementArgs.h"

#include <cstdint>
#include <vector>

namespace qel::vkpr::song {

class ElementCatalogue
{
public:
    enum class Kind { None, Note, Raw12, Fields };
    struct Layout
    {
        Kind kind = Kind::None;
        std::vector<int> widths; // bit widths, in order, for Kind::Fields
    };

    static constexpr int EndOfTrack = 128;
    static constexpr int TrackName = 129;
    static constexpr int RawNameSize = 12;
    // Longest element: 5 delta bytes, 2 code bytes, 12 payload bytes.
    static constexpr int MaxElementSize = 19;

    static const Layout &layout(int code);
    // Bytes the code takes (1 below 128, else 2) and writes them.
    static int codeSize(int code) { return code < 128 ? 1 : 2; }
    static int writeCode(uint8_t *out, int code);

    // Payload size in bytes for code with args (a note's size depends on its values; Raw12 is 12).
    // forceWideLength: the note's length is written in the 15-bit form whatever its value.
    static int payloadSize(int code, const ElementArgs &args, bool forceWideLength = false);
    // Packs the payload (not for Raw12); out must hold payloadSize() bytes. Returns bytes written.
    static int packPayload(uint8_t *out, int code, const ElementArgs &args, bool forceWideLength = false);
    // Unpacks a payload at data[pos..end) into args; returns false if it runs past end.
    static bool unpackPayload(const uint8_t *data, int end, int &pos, int code, ElementArgs &args);
};

}
