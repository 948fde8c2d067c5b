#include "KeyboardCopies.h"

#include "data/AreaRows.h"
#include "data/KeyboardInfo.h"
#include "file/LibraryIndex.h"

#include <QStringList>

namespace qel::vkpr::file {

namespace {

// "snapshot:ID/CATEGORY/AREA", "received:TIME/CATEGORY/AREA" or "sent:TIME/CATEGORY/AREA" → its
// parts (the id and the time order alike); false for anything else.
bool parsePlace(const QString &place, QString *kind, QString *snapshot, QString *category, int *areaNumber)
{
    const int colon = place.indexOf(QLatin1Char(':'));
    *kind = place.left(colon);
    if (colon < 0 || (*kind != QLatin1String("snapshot") && *kind != QLatin1String("received") && *kind != QLatin1String("sent")))
        return false;
    const QStringList parts = place.mid(colon + 1).split(QLatin1Char('/'));
    bool ok = false;
    if (parts.size() != 3 || parts.at(0).isEmpty())
        return false;
    *areaNumber = parts.at(2).toInt(&ok);
    *snapshot = parts.at(0);
    *category = parts.at(1);
    return ok;
}

// A name as the pane shows it, whatever form it was recorded in.
QString shown(const QString &name)
{
    return data::AreaRows::shownName(name).trimmed();
}

}

QString KeyboardCopies::key(const QString &category, int areaNumber)
{
    return category + QLatin1Char('\n') + QString::number(areaNumber);
}

bool KeyboardCopies::takenBefore(const QString &a, const QString &b)
{
    // A second snapshot within one second carries a counter after the time.
    const QString stemA = a.section(QLatin1Char('-'), 0, 1), stemB = b.section(QLatin1Char('-'), 0, 1);
    if (stemA != stemB)
        return stemA < stemB;
    return a.section(QLatin1Char('-'), 2).toInt() < b.section(QLatin1Char('-'), 2).toInt();
}

void KeyboardCopies::load(const LibraryIndex &index, const QString &model, const QString &category)
{
    loadedModel = model.trimmed();
    loadedCategory = category;
    latest.clear();
    if (loadedModel.isEmpty() || loadedCategory.isEmpty())
        return;
    // A record names the model as the keyboard reports it; a file header as files write it.
    QStringList models{loadedModel};
    const QString forFiles = data::KeyboardInfo::modelNameForFiles(loadedModel);
    if (forFiles != loadedModel)
        models << forFiles;
    // Only the latest look at an area counts: what an earlier one saw there may have been replaced
    // since. Snapshots come first, so a receipt of the same second wins.
    for (const LibraryIndex::SnapshotArea &area : index.snapshotAreas(models, loadedCategory)) {
        Seen seen;
        QString kind, placeCategory;
        int areaNumber = 0;
        if (!parsePlace(area.place, &kind, &seen.snapshot, &placeCategory, &areaNumber) || placeCategory != loadedCategory)
            continue;
        seen.onComputer = area.onComputer;
        seen.name = shown(area.name);
        // A send of one area leaves the naming to the keyboard: it stands for whatever name the area shows.
        seen.anyName = kind == QLatin1String("sent") && seen.name.isEmpty();
        const QString k = key(placeCategory, areaNumber);
        const auto known = latest.constFind(k);
        if (known == latest.cend() || !takenBefore(seen.snapshot, known->snapshot))
            latest.insert(k, seen);
    }
}

KeyboardCopies::State KeyboardCopies::stateOf(const QString &category, int areaNumber, const QString &name) const
{
    const QString now = shown(name);
    if (now.isEmpty())
        return Unknown;
    const auto seen = latest.constFind(key(category, areaNumber));
    if (seen == latest.cend() || (!seen->anyName && seen->name != now))
        return Unknown;
    return seen->onComputer ? OnComputer : OnlyInVault;
}

}
