// The parameters the simulated keyboard knows.
#include "ParameterTable.h"

namespace qel::vkpr::sim {

ParameterInfo ParameterTable::lookup(int category, int kind, int id)
{
    if (category == 0 && kind == 3) {
        switch (id) {
        case 0: return {16, 7, true, false};     // model name; short-name models hold 8
        case 2: return {8, 7, true, false};      // identifier, read as 8 values
        case 166: return {1, 7, false, true};    // select category
        case 167: return {1, 7, false, true};    // select mode
        case 168: return {1, 14, false, true};   // select area
        case 174: return {1, 1, true, false};    // area occupied
        case 175: return {1, 32, true, false};   // area size
        case 176: return {16, 8, true, false};   // area name
        case 178: return {1, 32, true, false};   // category total
        case 179: return {1, 32, true, false};   // capacity for the area
        case 180: return {1, 32, true, false};   // category free
        case 181: return {1, 14, true, false};   // area count (mode 3)
        case 182: return {1, 2, true, false};    // probe
        case 209: return {1, 32, false, true};
        case Execute: return {1, 0, false, true};
        default: return {};
        }
    }
    if (isDirectory(category) && kind == 1) {
        switch (id) {
        case 0: return {16, 7, true, true};      // area name
        case 1: return {1, 32, true, false};     // area size
        case 2: return {1, 32, true, true};      // points the keyboard at the area
        default: return {};
        }
    }
    if (category == 2 && kind == 1 && id == 4)
        return {1, 7, true, true};
    if (category == 48 && kind == 1 && id == 0)
        return {279, 8, false, true};            // display image
    return {};
}

}
