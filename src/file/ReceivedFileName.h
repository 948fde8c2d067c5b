// Names of the files written for data received from the keyboard.
#pragma once

#include <QDir>
#include <QString>

namespace qel::vkpr::data {
class DataCategory;
}

namespace qel::vkpr::file {

class ReceivedFileName
{
public:
    // The file name, with the category's extension, for the data of area `areaIndex` (for a group
    // category: the index of the group's last member area) named `areaName` by the keyboard
    // `modelName`; `groupSize` is the members per group of a group category. Model and area names
    // come from the keyboard, so the result is one safe file name: cut at the first character
    // above 255, never empty, "." or "..", no path separators, no reserved device name.
    static QString build(const data::DataCategory *category, int areaIndex, const QString &areaName,
                         const QString &modelName, int groupSize);
    // `fileName`, or the first free "name (2).ext", "name (3).ext", ... in `dir`: a received file
    // never replaces one already there.
    static QString unused(const QDir &dir, const QString &fileName);
    // Everything from the first character above 255 on removed.
    static QString eightBit(const QString &text);
};

}
