// One item of a package as the package views hold it: a file on the computer for an area of a category.
#pragma once

#include <QString>

namespace qel::vkpr::data {

class DataCategory;

struct DataPackageElement
{
    const DataCategory *category = nullptr;
    QString filePath;
    int areaNum = 0; // the area index within the category
};

}
