// Lookup in the constant parameter attribute table.
#include "midi/sysex/PsGetParameterAttrib.h"

#include <array>
#include <cstddef>

namespace qel::vkpr::sysex {

namespace {

// The rows the program's commands read or write are exact. Every other record describes a keyboard
// setting the program never touches; those all get OTHER: one readable and writable 7-bit element,
// range 0-127, default 0 (the usual shape of a single MIDI-range setting).
constexpr ParameterAttrib OTHER{1, 7, 1, 1, 0, 127, 0};
constexpr ParameterAttrib NONE{0, 0, 0, 0, 0, 0, 0};

constexpr ParameterAttrib NAME_CHARS{16, 7, 1, 1, 32, 127, 32};
constexpr ParameterAttrib DIR_SIZE{1, 32, 1, 0, 0, 16777215, 0};
constexpr ParameterAttrib DIR_ATTRIB{1, 32, 1, 1, 0, 16777215, 0};
constexpr ParameterAttrib DWORD_RO{1, 32, 1, 0, 0, 4294967295u, 0};

template<std::size_t N>
constexpr std::array<ParameterAttrib, N> others()
{
    std::array<ParameterAttrib, N> a{};
    for (std::size_t i = 0; i < N; ++i)
        a[i] = OTHER;
    return a;
}

// Category 0: system parameters (model name, identifier, selections, area directory).
constexpr std::array<ParameterAttrib, 210> makeSystem()
{
    auto a = others<210>();
    a[0] = {8, 7, 1, 0, 0, 127, 32};         // model name
    a[2] = {5, 7, 1, 0, 0, 127, 0};          // identifier
    a[166] = {1, 7, 0, 1, 0, 127, 0};        // select category
    a[167] = {1, 7, 0, 1, 0, 127, 0};        // select kind
    a[168] = {1, 14, 0, 1, 0, 16383, 1};     // select area
    a[174] = {1, 1, 1, 0, 0, 1, 0};          // area in use
    a[175] = DWORD_RO;                       // area data size
    a[176] = {16, 8, 1, 0, 0, 127, 32};      // area name
    a[178] = DWORD_RO;
    a[179] = DWORD_RO;
    a[180] = DWORD_RO;
    a[181] = {1, 14, 1, 0, 0, 65535, 0};
    a[182] = {1, 2, 1, 0, 0, 2, 0};          // answered by discovery probes
    a[209] = {1, 32, 0, 1, 0, 4294967295u, 0};
    return a;
}

// Categories 30, 36, 37 and 38: the user-data directories share one layout.
constexpr std::array<ParameterAttrib, 3> makeDirectory()
{
    return {NAME_CHARS, DIR_SIZE, DIR_ATTRIB};
}

constexpr std::array<ParameterAttrib, 2> makeDisplay()
{
    auto a = others<2>();
    a[0] = {279, 8, 0, 0, 0, 0, 0};          // display image
    return a;
}

constexpr auto SYSTEM = makeSystem();
constexpr auto CAT2 = others<133>();
constexpr auto CAT3 = others<35>();
constexpr auto CAT4 = others<25>();
constexpr auto CAT5 = others<23>();
constexpr auto CAT6 = others<23>();
constexpr auto CAT12 = others<37>();
constexpr auto CAT13 = others<20>();
constexpr auto CAT14 = others<15>();
constexpr auto CAT15 = others<3>();
constexpr auto CAT16 = others<1>();
constexpr auto CAT17 = others<6>();
constexpr auto CAT18 = others<3>();
constexpr auto CAT19 = others<8>();
constexpr auto DIRECTORY = makeDirectory();
constexpr auto CAT31 = others<2>();
constexpr auto CAT33 = others<2>();
constexpr auto CAT34 = others<2>();
constexpr auto CAT39 = others<3>();
constexpr auto CAT45 = others<3>();
constexpr auto DISPLAY = makeDisplay();

struct Table
{
    const ParameterAttrib *records;
    int size;
};

template<std::size_t N>
constexpr Table table(const std::array<ParameterAttrib, N> &a)
{
    return {a.data(), int(N)};
}

Table tableOf(int category)
{
    switch (category) {
    case 0: return table(SYSTEM);
    case 2: return table(CAT2);
    case 3: return table(CAT3);
    case 4: return table(CAT4);
    case 5: return table(CAT5);
    case 6: return table(CAT6);
    case 12: return table(CAT12);
    case 13: return table(CAT13);
    case 14: return table(CAT14);
    case 15: return table(CAT15);
    case 16: return table(CAT16);
    case 17: return table(CAT17);
    case 18: return table(CAT18);
    case 19: return table(CAT19);
    case 30:
    case 36:
    case 37:
    case 38: return table(DIRECTORY);
    case 31: return table(CAT31);
    case 33: return table(CAT33);
    case 34: return table(CAT34);
    case 39: return table(CAT39);
    case 45: return table(CAT45);
    case 48: return table(DISPLAY);
    default: return {nullptr, 0};
    }
}

}

const ParameterAttrib &PsGetParameterAttrib(int category, int id)
{
    const Table t = tableOf(category);
    if (id < 0 || id >= t.size)
        return NONE;
    return t.records[id];
}

}
