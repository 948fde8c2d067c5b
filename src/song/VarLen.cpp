// Variable-length quantities: the song's own least-significant-first form and the MIDI file's form.
#include "song/VarLen.h"

namespace qel::vkpr::song {

int VarLen::size(uint32_t value)
{
    // Each byte holds 7 bits, so for example 0x3FFF is the largest value that fits in two bytes.
    if (value < 0x80)
        return 1;
    if (value <= 0x3FFF)
        return 2;
    if (value <= 0x1FFFFF)
        return 3;
    if (value <= 0x0FFFFFFF)
        return 4;
    return 5;
}

int VarLen::writeLsbFirst(uint8_t *out, uint32_t value)
{
    int n = 0;
    // 300 is written as 0xAC, 0x02: the low 7 bits 0x2C with the continuation bit, then 300 >> 7 =
    // 2.
    while (value >= 0x80) {
        out[n++] = uint8_t(0x80 | (value & 0x7F));
        value >>= 7;
    }
    out[n++] = uint8_t(value);
    return n;
}

bool VarLen::readLsbFirst(const uint8_t *data, int end, int &pos, uint32_t &value)
{
    uint64_t v = 0;
    // Five bytes carry up to 35 bits, so the sum is built in 64 bits and anything above 32 bits is
    // refused.
    for (int i = 0; i < 5; ++i) {
        if (pos >= end)
            return false;
        const uint8_t b = data[pos++];
        v |= uint64_t(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) {
            if (v > 0xFFFFFFFFu)
                return false;
            value = uint32_t(v);
            return true;
        }
    }
    return false;
}

bool VarLen::readMsbFirst(const uint8_t *data, int end, int &pos, uint32_t &value)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos >= end)
            return false;
        const uint8_t b = data[pos++];
        // 0x81 then 0x00 read as 128. A fourth byte that still has bit 7 set falls through to the
        // zero result below.
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) {
            value = v;
            return true;
        }
    }
    value = 0;
    return true;
}

}
