// The order in which the computer panes list file names: a leading number counts as a number.
#pragma once

#include <QString>

namespace qel::vkpr::file {

class FileNameOrder
{
public:
    // Negative, zero or positive as a sorts before, with or after b. Names that both begin with
    // digits are ordered by that number first ("2" before "10", "007" equal to "7"); then by base
    // name and by the upper-case complete suffix, both compared the way the user's locale sorts.
    static int compare(const QString &a, const QString &b);
    static bool lessThan(const QString &a, const QString &b) { return compare(a, b) < 0; }
};

}
