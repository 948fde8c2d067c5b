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
    a[167] = {1, 7, 0, 1, 0, 127, 0};        // select mode (1 area access, 3 enumeration/delete)
    a[168] = {1, 14, 0, 1, 0, 16383, 1};     // select area
    a[174] = {1, 1, 1, 0, 0, 1, 0};          // area in use
    a[175] = DWORD_RO;                       // area data size
    a[176] = {16, 8, 1, 0, 0, 127, 32};      // area name
    a[178] = DWORD_RO;                       // category total memory
    a[179] = DWORD_RO;                       // free capacity for the area
    a[180] = DWORD_RO;                       // category free memory
    a[181] = {1, 14, 1, 0, 0, 65535, 0};     // number of areas
    a[182] = {1, 2, 1, 0, 0, 2, 0};          // asked by the discovery probe
    a[209] = {1, 32, 0, 1, 0, 4294967295u, 0}; // written as 0 when an area is selected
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
constexpr auto DIRECTORY = makeDirectory();
constexpr auto DISPLAY = makeDisplay();

// Categories whose records are all OTHER share one array, each bounded by its own record count.
struct Extent
{
    int category;
    int records;
};
constexpr Extent OTHER_ONLY[] = {{2, 133}, {3, 35}, {4, 25},  {5, 23}, {6, 23},  {12, 37}, {13, 20}, {14, 15},
                                 {15, 3},  {16, 1}, {17, 6},  {18, 3}, {19, 8},  {31, 2},  {33, 2},  {34, 2},
                                 {39, 3},  {45, 3}};
constexpr auto OTHERS = others<133>();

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
    case 30:
    case 36:
    case 37:
    case 38: return table(DIRECTORY);
    case 48: return table(DISPLAY);
    default: break;
    }
    for (const Extent &e : OTHER_ONLY) {
        if (e.category == category)
            return {OTHERS.data(), e.records};
    }
    return {nullptr, 0};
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
