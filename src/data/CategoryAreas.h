// Which areas of one category a keyboard profile holds and how the user sees them numbered.
#pragma once

namespace qel::vkpr::data {

class DataCategory;

struct CategoryAreas
{
    DataCategory *category = nullptr;
    int firstIndex = 0;    // index of the first area in the keyboard's numbering
    int count = 0;         // number of areas
    int firstNumber = 0;   // number shown for the first area
    int formatVersion = 0; // version of the category's file format on this profile
    bool listed = false;   // offered in the window's category selector
};

}
