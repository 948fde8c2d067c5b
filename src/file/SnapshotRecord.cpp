// Snapshot records as small JSON documents.
#include "file/SnapshotRecord.h"

#include "data/CategoryList.h"
#include "data/DataCategory.h"
#include "file/VaultStore.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace qel::vkpr::file {

namespace {

// Written into every record; fromJson refuses any record whose format is missing or differs.
const int FormatVersion = 1;
// A record is small; anything far larger is no record of ours and is not parsed.
const qint64 MaxRecordSize = 16 * 1024 * 1024;

// Uses the class's full name as the translation context, so these strings share it with the
// class's own.
QString tr(const char *text)
{
    return QCoreApplication::translate("qel::vkpr::file::SnapshotRecord", text);
}

}

// Sum of the stored file sizes; 0 with no areas.
qint64 SnapshotRecord::totalSize() const
{
    qint64 sum = 0;
    for (const Area &area : areas)
        sum += area.size;
    return sum;
}

// Returns the first match of a linear scan; the pointer points into `areas` and is good only until
// that list changes.
const SnapshotRecord::Area *SnapshotRecord::find(const data::DataCategory *category, int areaIndex) const
{
    for (const Area &area : areas) {
        if (area.category == category && area.areaIndex == areaIndex)
            return &area;
    }
    return nullptr;
}

// One object per area, in list order, with the category by upper name (read back through
// CategoryList::find) and the hash under "object". Compact output gives equal lists equal bytes.
QByteArray SnapshotRecord::areasJson() const
{
    QJsonArray list;
    for (const Area &area : areas)
        list.append(QJsonObject{{QStringLiteral("category"), area.category->upperName()},
                                {QStringLiteral("index"), area.areaIndex},
                                {QStringLiteral("number"), area.areaNumber},
                                {QStringLiteral("name"), area.name},
                                {QStringLiteral("size"), area.size},
                                {QStringLiteral("object"), area.hash}});
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

QByteArray SnapshotRecord::toJson() const
{
    // `areasHash` must already name the stored list; the time is written in UTC with milliseconds.
    const QJsonObject root{{QStringLiteral("format"), FormatVersion},
                           {QStringLiteral("model"), model},
                           {QStringLiteral("identifier"), identifier},
                           {QStringLiteral("time"), time.toUTC().toString(Qt::ISODateWithMs)},
                           {QStringLiteral("areas"), areasHash}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// `record` must not be null. Its `id` survives, since the id comes from the file name, not the
// JSON; everything else is replaced only on success.
bool SnapshotRecord::fromJson(const QByteArray &json, SnapshotRecord *record, QString *error)
{
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // The size is checked before any parsing.
    if (json.size() > MaxRecordSize)
        return fail(tr("too large for a snapshot record"));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (doc.isNull())
        return fail(tr("not readable (%1 at byte %2)").arg(parseError.errorString()).arg(parseError.offset));
    if (!doc.isObject())
        return fail(tr("not a snapshot record"));
    const QJsonObject root = doc.object();
    // toInt(-1) makes a missing or non-integer format fail the check.
    if (root.value(QStringLiteral("format")).toInt(-1) != FormatVersion)
        return fail(tr("unknown record format"));
    SnapshotRecord r;
    r.model = root.value(QStringLiteral("model")).toString();
    r.identifier = root.value(QStringLiteral("identifier")).toString();
    // A missing or malformed time parses as invalid and is refused below.
    r.time = QDateTime::fromString(root.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    r.areasHash = root.value(QStringLiteral("areas")).toString();
    if (r.model.trimmed().isEmpty())
        return fail(tr("no model"));
    if (!r.time.isValid())
        return fail(tr("no valid time"));
    if (!VaultStore::isHash(r.areasHash))
        return fail(tr("no list of areas"));
    r.time = r.time.toUTC();
    r.id = record->id;
    *record = r;
    return true;
}

// `areas` is replaced only when every entry passes; on any failure it keeps what it held.
bool SnapshotRecord::readAreas(const QByteArray &json, QString *error)
{
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (doc.isNull())
        return fail(tr("its list of areas is not readable (%1 at byte %2)").arg(parseError.errorString()).arg(parseError.offset));
    if (!doc.isArray())
        return fail(tr("no list of areas"));
    const QJsonArray list = doc.array();
    QList<Area> read;
    QSet<QPair<QString, int>> seen;
    for (int i = 0; i < list.size(); ++i) {
        // An entry that is not an object reads as an empty one and fails the checks as damaged.
        const QJsonObject o = list.at(i).toObject();
        Area area;
        const QString name = o.value(QStringLiteral("category")).toString();
        area.category = data::CategoryList::find(name);
        area.areaIndex = o.value(QStringLiteral("index")).toInt(-1);
        area.areaNumber = o.value(QStringLiteral("number")).toInt(-1);
        area.name = o.value(QStringLiteral("name")).toString();
        // JSON numbers are doubles; a missing size reads as -1 and is refused.
        area.size = qint64(o.value(QStringLiteral("size")).toDouble(-1));
        area.hash = o.value(QStringLiteral("object")).toString();
        if (!area.category || area.areaIndex < 0 || area.areaNumber < 0 || area.size < 0 || !VaultStore::isHash(area.hash))
            return fail(tr("area entry %1 is damaged").arg(i + 1));
        // Repeats are found by the category name as written plus the index: two entries for index
        // 3 of one category make the second, entry 2, fail. Entry numbers in messages count from
        // 1.
        if (seen.contains({name, area.areaIndex}))
            return fail(tr("area entry %1 repeats an area").arg(i + 1));
        seen.insert({name, area.areaIndex});
        read.append(area);
    }
    areas = read;
    return true;
}

}
