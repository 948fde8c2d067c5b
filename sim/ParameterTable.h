// The parameters the simulated keyboard knows: element count, value width and access.
#pragma once

namespace qel::vkpr::sim {

struct ParameterInfo
{
    int count = 0;     // elements; 0: no such parameter
    int bits = 0;      // width of one value on the wire
    bool readable = false;
    bool writable = false;
};

class ParameterTable
{
public:
    static constexpr int Execute = 0x3FFF;  // id 0xFFFF as 14 bits on the wire

    // Kind 3 for the system category 0, kind 1 for the directories, category 2 and the display.
    static ParameterInfo lookup(int category, int kind, int id);
    static bool isDirectory(int category) { return category == 30 || category == 36 || category == 37 || category == 38; }
};

}
