// What a drag of keyboard areas carries: the category and the area of each row, never row numbers.
#pragma once

#include <QList>
#include <QString>

class QMimeData;

namespace qel::vkpr::data {
class DataCategory;
}

namespace qel::vkpr::gui {

class AreaDragKeys
{
public:
    static const char *const mimeType;

    struct Key
    {
        const data::DataCategory *category = nullptr;
        int areaIndex = 0; // the row's area index (for a bank or set: the index of the group)
    };

    // A new QMimeData holding the keys (the caller owns it).
    static QMimeData *encode(const QList<Key> &keys);
    static bool has(const QMimeData *mime);
    // The keys of a drag; a key whose category the current keyboard does not hold is left out.
    static QList<Key> decode(const QMimeData *mime);
};

}
