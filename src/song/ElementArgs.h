// The argument record of one song element: up to seven values, taken in order by the payload fields.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace qel::vkpr::song {

struct ElementArgs
{
    std::array<int32_t, 7> v{};

    ElementArgs() = default;
    ElementArgs(std::initializer_list<int32_t> values)
    {
        int i = 0;
        for (int32_t x : values)
            if (i < 7)
                v[i++] = x;
    }
    int32_t operator[](int i) const { return v[i]; }
    int32_t &operator[](int i) { return v[i]; }
    bool operator==(const ElementArgs &o) const { return v == o.v; }
};

// Values of the note element's argument record (index = value number − 1).
namespace NoteArg {
constexpr int Part = 0, WideVelocity = 1, Velocity = 2, Length = 3, WideExtra = 4, Extra = 5, Tail = 6;
constexpr int32_t ExtraAbsent = 0xFFFF, TailAbsent = 255, LengthPending = 0x7FFF;
}

}
