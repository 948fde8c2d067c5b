// Every category this program knows, in the order lists show them.
#pragma once

#include <QList>

namespace qel::vkpr::data {

class DataCategory;

class CategoryList
{
public:
    static QList<DataCategory *> all();
};

}
