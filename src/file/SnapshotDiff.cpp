// Comparing two snapshot records by area.
#include "file/SnapshotDiff.h"

#include "data/DataCategory.h"

#include <algorithm>

namespace qel::vkpr::file {

// Areas are matched by category and area index, not by number. One is changed when its object hash
// or its name differs, and equal hash and name give no entry. Removals are found by a second pass
// over `older`.
QList<SnapshotDiff::Change> SnapshotDiff::between(const SnapshotRecord &older, const SnapshotRecord &newer)
{
    QList<Change> changes;
    for (const SnapshotRecord::Area &now : newer.areas) {
        const SnapshotRecord::Area *before = older.find(now.category, now.areaIndex);
        if (!before)
            changes.append({Kind::Added, now.category, now.areaIndex, now.areaNumber, QString(), now.name});
        else if (before->hash != now.hash || before->name != now.name)
            changes.append({Kind::Changed, now.category, now.areaIndex, now.areaNumber, before->name, now.name});
    }
    for (const SnapshotRecord::Area &before : older.areas) {
        if (!newer.find(before.category, before.areaIndex))
            changes.append({Kind::Removed, before.category, before.areaIndex, before.areaNumber, before.name, QString()});
    }
    // Categories with the same number are told apart by upper name; the stable sort keeps equal
    // keys in the order they were appended.
    std::stable_sort(changes.begin(), changes.end(), [](const Change &a, const Change &b) {
        if (a.category != b.category)
            return a.category->number() != b.category->number() ? a.category->number() < b.category->number()
                                                                : a.category->upperName() < b.category->upperName();
        return a.areaIndex < b.areaIndex;
    });
    return changes;
}

QString SnapshotDiff::kindName(Kind kind)
{
    // Changed, and any value outside the three, reaches the final return.
    switch (kind) {
    case Kind::Added: return QStringLiteral("added");
    case Kind::Removed: return QStringLiteral("removed");
    case Kind::Changed: break;
    }
    return QStringLiteral("changed");
}

}
