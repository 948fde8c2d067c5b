// The facts a simulated keyboard model carries: names, categories with their areas and memory sizes.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace qel::vkpr::sim {

struct CategorySpec
{
    int areaCount = 0;
    qint64 total = 0;        // memory of the category (parameter 178)
    qint64 maxAreaSize = 0;  // most bytes one area may hold
    QString namePrefix;      // names areas whose data carries no name of its own
};

class Model
{
public:
    static constexpr int BackupCategory = 31;
    static constexpr int DisplayCategory = 48;
    static constexpr int DisplayImageSize = 280;

    QString name;                  // parameter 0, e.g. "Ferro-A1"
    QString identifier;            // parameter 2, e.g. "VK7-1"
    bool shortModelName = false;   // answers parameter 0 only as 8 values
    QMap<int, CategorySpec> categories;  // user-data categories by number (31 and 48 not included)
    QList<qint64> backupAreaSizes;       // the areas of category 31

    // "Ferro-A1", "Ferro-B1", "Ferro-B2"; also the identifiers "VK7-1", "VK7-2-1", "VK7-2-2".
    static std::optional<Model> byName(const QString &nameOrIdentifier);
    static QStringList names();

    bool holds(int category) const { return categories.contains(category); }
    int areaCount(int category) const;
};

}
