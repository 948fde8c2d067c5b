// How messages and questions name keyboard data: the category and the area in the keyboard's
// numbering, with the bank or set for the members of a group, on a given profile.
#pragma once

#include <QList>
#include <QString>

namespace qel::vkpr::data {

class KeyboardInfo;

class AreaTitle
{
public:
    // "Rhythm 4", "Registration 3 in Bank 2".
    static QString area(const KeyboardInfo *profile, int categoryNumber, int areaIndex);
    // The bank or set whose member `memberArea` is: "Registration Bank 2", "Phrase Set 5".
    static QString group(const KeyboardInfo *profile, int categoryNumber, int memberArea);
    // Members of one bank or set: "Registration 3 and 7 in Bank 2"; ordinary areas by area().
    static QString members(const KeyboardInfo *profile, int categoryNumber, const QList<int> &areas);
};

}
