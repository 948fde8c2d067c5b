#include "KeyboardCopies.h"

#include "data/AreaRows.h"
#include "data/KeyboardInfo.h"
#include "file/LibraryIndex.h"

#include <QStringList>

namespace qel::vkpr::file {

namespace {

// "snapshot:ID/CATEGORY/AREA" or "received:TIME/CATEGORY/AREA" → its parts (the id and the time
// order alike); false for anything else.
bool parsePlace(const QString &place, QString *snapshot, QString *category, int *areaNumber)
{
    const int colon = place.indexOf(QLatin1Char(':'));
    const QStringView kind = QStringView(place).left(colon);
    if (colon < 0 || (kind != QLatin1String("snapshot") && kind != QLatin1String("received")))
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

QString KeyboardCopies::key(const QString &category, int areaNumber, const QString &name)
{
    return category + QLatin1Char('\n') + QString::number(areaNumber) + QLatin1Char('\n') + shown(name);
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
    for (const LibraryIndex::SnapshotArea &area : index.snapshotAreas(models, loadedCategory)) {
        Seen seen;
        QString placeCategory;
        int areaNumber = 0;
        if (!parsePlace(area.place, &seen.snapshot, &placeCategory, &areaNumber) || placeCategory != loadedCategory)
            continue;
        seen.onComputer = area.onComputer;
        const QString k = key(placeCategory, areaNumber, area.name);
        const auto known = latest.constFind(k);
        if (known == latest.cend() || takenBefore(known->snapshot, seen.snapshot))
            latest.insert(k, seen);
    }
}

KeyboardCopies::State KeyboardCopies::stateOf(const QString &category, int areaNumber, const QString &name) const
{
    if (shown(name).isEmpty())
        return Unknown;
    const auto seen = latest.constFind(key(category, areaNumber, name));
    if (seen == latest.cend())
        return Unknown;
    return seen->onComputer ? OnComputer : OnlyInVault;
}

}
