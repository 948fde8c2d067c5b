// The simulated keyboard's user memory and its folder form.
#include "Memory.h"

#include "MemoryImage.h"
#include "Wire.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace qel::vkpr::sim {

namespace {

// Settings share one map keyed by category * 65536 + id, and saveTo splits a key back with / and
// %, so an id must stay below 65536; for example, category 2 with id 4 gives key 131076, which
// splits back into 2 and 4.
constexpr int SettingKey = 65536;

// Backup areas start with a pattern that differs per area and per offset, so a transfer that
// shifts, drops or repeats bytes cannot go unnoticed.
QByteArray initialBackup(int index, qint64 size)
{
    QByteArray data(int(size), Qt::Uninitialized);
    // The seed mixes in index + 1, so each index starts from its own value. The same index and
    // size always give the same bytes, which is why backupArea can rebuild an unwritten area on
    // demand instead of keeping it.
    uint32_t x = 0x9E3779B9u ^ uint32_t(index + 1) * 0x85EBCA6Bu;
    for (int i = 0; i < data.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Each byte is the low 8 bits of the shift-and-xor sequence after that step.
        data[i] = char(x & 0xFF);
    }
    return data;
}

QString areaFile(int category, int area)
{
    // Pads the category to 2 digits and the area to 3, so category 5, area 12 gives c05_a012.bin.
    // saveTo's cleanup pattern c*_a*.bin relies on this form.
    return QStringLiteral("c%1_a%2.bin").arg(category, 2, 10, QLatin1Char('0')).arg(area, 3, 10, QLatin1Char('0'));
}

QString backupFile(int index)
{
    // Index 3 gives backup_03.bin, which matches saveTo's cleanup pattern backup_*.bin.
    return QStringLiteral("backup_%1.bin").arg(index, 2, 10, QLatin1Char('0'));
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool readFile(const QString &path, qint64 expectedSize, QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // Comparing with the size the index recorded catches a truncated or replaced file before its
    // bytes reach the memory.
    if (file.size() != expectedSize) {
        if (error)
            *error = QStringLiteral("%1 holds %2 bytes, the index says %3").arg(path).arg(file.size()).arg(expectedSize);
        return false;
    }
    bytes = file.readAll();
    return true;
}

// A byte count from the index: -1 unless it is a whole number a QByteArray can hold.
qint64 byteCount(const QJsonValue &v)
{
    const double d = v.toDouble(-1);
    return d >= 0 && d < double(1 << 30) && d == double(qint64(d)) ? qint64(d) : -1;
}

QString cleanName(const QString &name)
{
    // Names of 16 characters or fewer are kept as given.
    return name.left(Memory::NameLength);
}

}

Memory::Memory(const Model &model)
    : facts(model)
{
    // Gives every category of the model its list of empty areas, so hasArea is false only for
    // categories or indexes the model lacks.
    resetUserMemory();
    // Empty entries stand for the initial pattern, made only when asked for.
    backup.resize(facts.backupAreaSizes.size());
}

void Memory::resetUserMemory()
{
    // Also called by setBackupAreas before unpacking, so a restore that holds no packed memory
    // leaves the areas and settings empty apart from the one setting below.
    areas.clear();
    for (auto it = facts.categories.cbegin(); it != facts.categories.cend(); ++it)
        areas.insert(it.key(), QVector<Area>(it.value().areaCount));
    settings.clear();
    // The setting the delete command reads and writes back; not 0 so that a lost value shows.
    settings.insert(2 * SettingKey + 4, 5);
}

bool Memory::hasArea(int category, int area) const
{
    // QMap::value returns an empty vector for an unknown category, so every area of it is rejected
    // and no key is inserted.
    return area >= 0 && area < areas.value(category).size();
}

Area Memory::area(int category, int area) const
{
    // An unknown or out-of-range area comes back as a default Area: unoccupied, with empty data
    // and name.
    return areas.value(category).value(area);
}

bool Memory::store(int category, int area, const QByteArray &data, const QString &name)
{
    if (!hasArea(category, area))
        return false;
    // No free-space check is made here; capacityFor is what tells a caller how much an area may
    // take.
    Area &a = areas[category][area];
    a.occupied = true;
    a.data = data;
    a.name = cleanName(name);
    // Names and data are both packed into the backup, so any change marks it for repacking on the
    // next read.
    backupStale = true;
    return true;
}

bool Memory::erase(int category, int area)
{
    if (!hasArea(category, area))
        return false;
    // Resetting to a default Area makes used() stop counting its bytes.
    areas[category][area] = Area{};
    backupStale = true;
    return true;
}

bool Memory::rename(int category, int area, const QString &name)
{
    if (!hasArea(category, area))
        return false;
    areas[category][area].name = cleanName(name);
    backupStale = true;
    return true;
}

qint64 Memory::total(int category) const
{
    // Category 31 reports the sum of its backup area sizes, and used() returns the same sum, so
    // free(31) is always 0.
    if (category == Model::BackupCategory) {
        qint64 sum = 0;
        for (qint64 s : facts.backupAreaSizes)
            sum += s;
        return sum;
    }
    return facts.categories.value(category).total;
}

qint64 Memory::used(int category) const
{
    if (category == Model::BackupCategory)
        return total(category);
    qint64 sum = 0;
    // Only occupied areas count; an area stored with empty data counts as 0 bytes.
    for (const Area &a : areas.value(category))
        if (a.occupied)
            sum += a.data.size();
    return sum;
}

qint64 Memory::capacityFor(int category, int area) const
{
    // QVector::value gives 0 for a backup index out of range.
    if (category == Model::BackupCategory)
        return facts.backupAreaSizes.value(area);
    if (!hasArea(category, area))
        return 0;
    // The area's current bytes count as room because storing replaces them. Example: total 1000,
    // used 700 of which this area holds 200, so room is 300 + 200 = 500; a 400-byte area limit
    // then gives 400.
    const qint64 room = free(category) + this->area(category, area).data.size();
    // qMax keeps the result at 0 when a test shrank the total below what is already used.
    return qMax<qint64>(0, qMin(room, facts.categories.value(category).maxAreaSize));
}

void Memory::setTotal(int category, qint64 total)
{
    // An unknown category is ignored rather than added.
    if (facts.categories.contains(category))
        facts.categories[category].total = total;
}

void Memory::setMaxAreaSize(int category, qint64 size)
{
    if (facts.categories.contains(category))
        facts.categories[category].maxAreaSize = size;
}

QByteArray Memory::backupArea(int index) const
{
    if (index < 0 || index >= backup.size())
        return {};
    refreshBackup();
    // An entry still empty was never written, so its pattern is produced without being stored.
    return backup[index].isEmpty() ? initialBackup(index, facts.backupAreaSizes[index]) : backup[index];
}

void Memory::refreshBackup() const
{
    if (!backupStale)
        return;
    const std::optional<QByteArray> image = MemoryImage::pack(areas, settings, total(Model::BackupCategory));
    // A memory the backup areas cannot hold leaves them as they were; a backup is then refused
    // rather than given without some of the areas.
    backupOverflow = !image;
    // backupStale stays true here, so every later read tries to pack again until the memory fits.
    if (!image)
        return;
    backupStale = false;
    const QByteArray &packed = *image;
    qint64 start = 0;
    // The packed image is laid across the areas in order. Example with two 100-byte areas and a
    // 150-byte image: area 0 gets bytes 0–99, and bytes 100–149 go over the first 50 of area 1,
    // whose last 50 bytes keep what was there. Areas past the image's end are not touched.
    for (int i = 0; i < backup.size() && start < packed.size(); ++i) {
        const qint64 size = facts.backupAreaSizes[i];
        if (backup[i].isEmpty())
            backup[i] = initialBackup(i, size);
        const QByteArray part = packed.mid(int(start), int(size));
        backup[i].replace(0, part.size(), part);
        start += size;
    }
}

QByteArray Memory::backupStream() const
{
    QByteArray stream;
    stream.reserve(int(total(Model::BackupCategory)));
    // Every area is appended at full size, pattern bytes included, which is the stream unpack
    // reads.
    for (int i = 0; i < backup.size(); ++i)
        stream.append(backupArea(i));
    return stream;
}

bool Memory::backupFits() const
{
    // Refreshing first makes the flag describe the current memory, not the last one packed.
    refreshBackup();
    return !backupOverflow;
}

bool Memory::setBackupAreas(const QMap<int, QByteArray> &areasByIndex)
{
    // All entries are checked before anything is written, so a single bad one leaves the memory
    // unchanged.
    for (auto it = areasByIndex.cbegin(); it != areasByIndex.cend(); ++it)
        if (it.key() < 0 || it.key() >= backup.size() || it.value().size() > facts.backupAreaSizes[it.key()])
            return false;
    // Areas not restored keep the memory as it is now.
    refreshBackup();
    for (auto it = areasByIndex.cbegin(); it != areasByIndex.cend(); ++it) {
        QByteArray full = it.value();
        // Pads to the area's full size. For example, 1000 bytes for a 4096-byte area get 3096 zero
        // bytes appended.
        full.append(QByteArray(int(facts.backupAreaSizes[it.key()]) - full.size(), '\0'));
        backup[it.key()] = full;
    }
    // Unpacks the whole stream, areas not restored included. A stream holding no packed memory of
    // this model gives nullopt, and the memory stays as reset.
    const std::optional<MemoryImage::Content> content = MemoryImage::unpack(backupStream(), facts);
    resetUserMemory();
    if (content) {
        areas = content->areas;
        settings = content->settings;
    }
    // The user memory now comes from the backup bytes. Leaving stale false means the next read
    // returns those bytes as restored, instead of packing the memory over them.
    backupStale = false;
    backupOverflow = false;
    return true;
}

bool Memory::setBackupArea(int index, const QByteArray &data)
{
    return setBackupAreas({{index, data}});
}

int Memory::setting(int category, int id) const
{
    // A setting never written reads as 0.
    return settings.value(category * SettingKey + id, 0);
}

void Memory::setSetting(int category, int id, int value)
{
    const int key = category * SettingKey + id;
    // Writing back the value it holds changes nothing a backup carries.
    if (settings.contains(key) && settings.value(key) == value)
        return;
    settings.insert(key, value);
    backupStale = true;
}

QString Memory::nameFor(const CategorySpec &category, int area, const QByteArray &data)
{
    // A song ("CMFF" chunk) keeps its 12-byte name right after the header element 05.
    if (data.size() >= 25 && data.startsWith("CMFF") && data[12] == 0x05) {
        QString name;
        // Takes up to 12 characters from offset 13, stops at the first zero byte, and turns
        // anything outside printable ASCII into a space.
        for (int i = 13; i < 25 && data[i] != '\0'; ++i) {
            const uchar c = uchar(data[i]);
            name.append(c >= 0x20 && c < 0x7F ? QChar(c) : QChar(' '));
        }
        if (!name.trimmed().isEmpty())
            return name;
    }
    // Fallback with the area number from 1, padded to 2 digits: area index 4 gives the prefix
    // followed by " 05".
    return QStringLiteral("%1 %2").arg(category.namePrefix).arg(area + 1, 2, 10, QLatin1Char('0'));
}

bool Memory::saveTo(const QString &dir, QString *error) const
{
    // Refreshing first makes the backup files and the saved backupStale flag match the current
    // memory; a memory that overflows is saved with stale still true.
    refreshBackup();
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(dir);
        return false;
    }
    const QDir folder(dir);
    QStringList written;
    QJsonArray areaList;
    for (auto it = areas.cbegin(); it != areas.cend(); ++it) {
        for (int i = 0; i < it.value().size(); ++i) {
            const Area &a = it.value()[i];
            // Only occupied areas get a file; the recorded size lets readFile check it on load.
            if (!a.occupied)
                continue;
            const QString file = areaFile(it.key(), i);
            if (!writeFile(folder.filePath(file), a.data, error))
                return false;
            written << file;
            areaList.append(QJsonObject{{"category", it.key()}, {"area", i}, {"name", a.name},
                                        {"size", a.data.size()}, {"file", file}});
        }
    }
    QJsonArray backupList;
    for (int i = 0; i < backup.size(); ++i) {
        // A backup entry never written gets no file; on load it stays empty and comes back as the
        // pattern.
        if (backup[i].isEmpty())
            continue;
        const QString file = backupFile(i);
        if (!writeFile(folder.filePath(file), backup[i], error))
            return false;
        written << file;
        backupList.append(QJsonObject{{"area", i}, {"file", file}});
    }
    QJsonObject totals, limits;
    for (auto it = facts.categories.cbegin(); it != facts.categories.cend(); ++it) {
        // Totals and limits are saved because a test may have changed them from the model's
        // values.
        totals.insert(QString::number(it.key()), double(it.value().total));
        limits.insert(QString::number(it.key()), double(it.value().maxAreaSize));
    }
    QJsonArray settingList;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        settingList.append(QJsonObject{{"category", it.key() / SettingKey}, {"id", it.key() % SettingKey}, {"value", it.value()}});
    const QJsonObject index{{"model", facts.name}, {"areas", areaList}, {"backup", backupList},
                            {"backupStale", backupStale},
                            {"totals", totals}, {"maxAreaSizes", limits}, {"settings", settingList}};
    // The index is written only after every data file, and old files are removed only after the
    // index was written, so a failed save never deletes a file the previous index names.
    if (!writeFile(folder.filePath(QStringLiteral("memory.json")), QJsonDocument(index).toJson(), error))
        return false;
    // Areas erased since the last save leave files the index no longer names.
    for (const QString &old : folder.entryList({QStringLiteral("c*_a*.bin"), QStringLiteral("backup_*.bin")}, QDir::Files))
        if (!written.contains(old))
            QFile::remove(folder.filePath(old));
    return true;
}

bool Memory::loadFrom(const QString &dir, QString *error)
{
    const QDir folder(dir);
    QFile indexFile(folder.filePath(QStringLiteral("memory.json")));
    // Every failure below returns before the final assignment, so this memory stays as it was.
    if (!indexFile.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(indexFile.fileName(), indexFile.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(indexFile.readAll(), &parseError);
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(indexFile.fileName(), parseError.errorString());
        return false;
    }
    const QJsonObject index = doc.object();
    // The model name must match exactly; a folder of another model is refused.
    if (index.value("model").toString() != facts.name) {
        if (error)
            *error = QStringLiteral("%1 holds the memory of \"%2\", not of %3")
                         .arg(dir, index.value("model").toString(), facts.name);
        return false;
    }
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(indexFile.fileName(), why);
        return false;
    };

    Memory loaded(facts);
    const QJsonObject totals = index.value("totals").toObject();
    const QJsonObject limits = index.value("maxAreaSizes").toObject();
    for (auto it = facts.categories.cbegin(); it != facts.categories.cend(); ++it) {
        const QString key = QString::number(it.key());
        // A missing key keeps the current value; a key that is present but invalid becomes -1 and
        // fails.
        const qint64 total = totals.contains(key) ? byteCount(totals.value(key)) : it.value().total;
        const qint64 limit = limits.contains(key) ? byteCount(limits.value(key)) : it.value().maxAreaSize;
        if (total < 0 || limit < 0)
            return fail(QStringLiteral("bad memory size for category %1").arg(key));
        loaded.setTotal(it.key(), total);
        loaded.setMaxAreaSize(it.key(), limit);
    }
    for (const QJsonValue &v : index.value("areas").toArray()) {
        const QJsonObject o = v.toObject();
        // toInt(-1) makes a missing category or area -1, which hasArea then rejects.
        const int category = o.value("category").toInt(-1);
        const int area = o.value("area").toInt(-1);
        const qint64 size = byteCount(o.value("size"));
        if (!loaded.hasArea(category, area))
            return fail(QStringLiteral("area %1 of category %2 does not exist on %3").arg(area).arg(category).arg(facts.name));
        if (size < 0)
            return fail(QStringLiteral("bad size for area %1 of category %2").arg(area).arg(category));
        // The file name is ours to make; one from the index could point anywhere.
        QByteArray data;
        // readFile's own message is passed on as is, without the index file's name in front.
        if (!readFile(folder.filePath(areaFile(category, area)), size, data, error))
            return false;
        loaded.store(category, area, data, o.value("name").toString());
    }
    for (const QJsonValue &v : index.value("backup").toArray()) {
        const int area = v.toObject().value("area").toInt(-1);
        if (area < 0 || area >= loaded.backupAreaCount())
            return fail(QStringLiteral("backup area %1 does not exist").arg(area));
        QByteArray data;
        // A backup file must hold exactly its area's full size.
        if (!readFile(folder.filePath(backupFile(area)), facts.backupAreaSizes[area], data, error))
            return false;
        loaded.backup[area] = data;
    }
    for (const QJsonValue &v : index.value("settings").toArray()) {
        const QJsonObject o = v.toObject();
        // Missing fields read as 0.
        loaded.setSetting(o.value("category").toInt(), o.value("id").toInt(), o.value("value").toInt());
    }
    // The backup areas are kept as saved, so that a restore of bytes this keyboard did not write
    // comes back unchanged; only a folder written before they carried the memory is packed anew.
    loaded.backupStale = !index.contains(QStringLiteral("backup")) || index.value("backupStale").toBool();
    *this = loaded;
    return true;
}

}
