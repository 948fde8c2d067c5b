// What a drag of keyboard areas carries: the category and the area of each row, never row numbers.
#include "gui/AreaDragKeys.h"

#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"

#include <QMimeData>

namespace qel::vkpr::gui {

// Identifies this drag format on the QMimeData; has() and decode() accept only data stored under
// exactly this name.
const char *const AreaDragKeys::mimeType = "application/x-vaultkeeper-keyboard-areas";

namespace {

// Member and group categories share a number, so a key names its category by its upper-case name.
const data::DataCategory *categoryNamed(const QString &upperName)
{
    // Without a current keyboard profile no name resolves, so decode then returns no keys at all.
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    if (!profile)
        return nullptr;
    // The first category area whose category carries this upper-case name wins; areas with no
    // category are passed over.
    for (const data::CategoryAreas &areas : profile->categoryAreas()) {
        if (areas.category && areas.category->upperName() == upperName)
            return areas.category;
    }
    return nullptr;
}

}

QMimeData *AreaDragKeys::encode(const QList<Key> &keys)
{
    QByteArray text;
    // Each key becomes one line, the name and the area index split by a tab: a category whose
    // upper name is X with area 2 gives "X\t2\n". Keys without a category are dropped.
    for (const Key &key : keys) {
        if (!key.category)
            continue;
        text += key.category->upperName().toUtf8() + '\t' + QByteArray::number(key.areaIndex) + '\n';
    }
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(mimeType), text);
    return mime;
}

bool AreaDragKeys::has(const QMimeData *mime)
{
    return mime && mime->hasFormat(QLatin1String(mimeType));
}

QList<AreaDragKeys::Key> AreaDragKeys::decode(const QMimeData *mime)
{
    QList<Key> keys;
    if (!has(mime))
        return keys;
    // The final newline leaves an empty last piece; it has one field and is skipped below, as is
    // any line whose name holds a tab.
    const QList<QByteArray> lines = mime->data(QLatin1String(mimeType)).split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 2)
            continue;
        bool ok = false;
        const int area = fields.at(1).toInt(&ok);
        const data::DataCategory *category = categoryNamed(QString::fromUtf8(fields.at(0)));
        // A non-numeric or negative area, or a name the current keyboard lacks, drops just that
        // line.
        if (!ok || area < 0 || !category)
            continue;
        keys << Key{category, area};
    }
    return keys;
}

}
