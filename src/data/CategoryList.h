// Every category this program knows, in the order lists show them.
#pragma once

#include <QList>
#include <QString>

namespace qel::vkpr::data {

class DataCategory;

class CategoryList
{
public:
    static QList<DataCategory *> all();
    // The category with this upper-case name (a bank or set shares its number with its members, so
    // files and records name categories), or null.
    static DataCategory *find(const QString &upperName);
};

}
