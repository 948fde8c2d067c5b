// What changed between two snapshots, area by area: added, removed, or changed (other data or
// another name).
#pragma once

#include "file/SnapshotRecord.h"

#include <QList>

namespace qel::vkpr::file {

class SnapshotDiff
{
public:
    enum class Kind { Added, Removed, Changed };
    struct Change
    {
        Kind kind = Kind::Changed;
        const data::DataCategory *category = nullptr;
        int areaIndex = 0;
        int areaNumber = 0;
        QString oldName;  // empty for an added area
        QString newName;  // empty for a removed area
    };

    // Changes from `older` to `newer`, by category number, then by area.
    static QList<Change> between(const SnapshotRecord &older, const SnapshotRecord &newer);
    // "added", "removed", "changed".
    static QString kindName(Kind kind);
};

}
