// The Vault folder: records, objects and the lock that keeps writers apart.
#include "file/Vault.h"

#include "app/Settings.h"
#include "data/DataCategory.h"
#include "file/NewFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace qel::vkpr::file {

namespace {

// Every record is a file with this suffix; its id is the file name without it.
const char *const RecordSuffix = ".json";

QString snapshotsDir(const QString &root)
{
    return QDir(root).filePath(QStringLiteral("snapshots"));
}

// Sent and received receipts keep separate folders, so one area can have both.
QString receiptsDir(const QString &root, Vault::Receipt kind)
{
    return QDir(root).filePath(kind == Vault::Receipt::Sent ? QStringLiteral("sent") : QStringLiteral("received"));
}

QString tr(const char *text)
{
    return QCoreApplication::translate("qel::vkpr::file::Vault", text);
}

// Ids are made here and typed by users; only these characters ever become a record's path.
bool isRecordId(const QString &id)
{
    // Allows digits, hyphens and lower-case ASCII letters only, at most 64 of them. A dot, slash
    // or capital letter refuses the id, so no id reaches outside its folder.
    if (id.isEmpty() || id.size() > 64)
        return false;
    for (QChar c : id) {
        if (!(c.isDigit() || c == QLatin1Char('-') || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    }
    return true;
}

}

// The object store shares the Vault's root.
Vault::Vault(const QString &root) : root(root), objects(root) {}

Vault::~Vault() = default;

QString Vault::defaultRoot()
{
    return QDir(etc::Settings::instance()->mainDataDirectory).filePath(QStringLiteral("Vault"));
}

bool Vault::lock(QString *error)
{
    // Calling again while holding the lock does nothing more.
    if (lockFile)
        return true;
    if (!takeLock(error))
        return false;
    // Only a holder of the lock writes here, so temporary files of programs that ended are litter.
    NewFile::removeLeftovers(snapshotsDir(root));
    NewFile::removeLeftovers(receiptsDir(root, Receipt::Received));
    NewFile::removeLeftovers(receiptsDir(root, Receipt::Sent));
    // Object files sit one level down in fan-out folders, each swept separately.
    const QDir objectsDir(QDir(root).filePath(QStringLiteral("objects")));
    for (const QString &fanOut : objectsDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        NewFile::removeLeftovers(objectsDir.filePath(fanOut));
    return true;
}

bool Vault::takeLock(QString *error)
{
    if (!QDir().mkpath(root)) {
        if (error)
            *error = tr("%1 cannot be made").arg(root);
        return false;
    }
    auto file = std::make_unique<QLockFile>(QDir(root).filePath(QStringLiteral("write.lock")));
    // A lock left by a program that ended without releasing it is taken over; one held by a running
    // program is never, however long its snapshot takes.
    file->setStaleLockTime(0);
    // tryLock(0) gives up at once instead of waiting. LockFailedError means another holder; any
    // other error means a lock file that cannot be made.
    if (!file->tryLock(0)) {
        if (error)
            *error = file->error() == QLockFile::LockFailedError ? tr("another program is writing the Vault")
                                                                 : tr("the Vault's lock in %1 cannot be written").arg(root);
        return false;
    }
    // The lock is held for as long as `lockFile` is set; unlock() releases it by resetting the
    // pointer.
    lockFile = std::move(file);
    return true;
}

void Vault::unlock()
{
    lockFile.reset();
}

QString Vault::recordPath(const QString &id) const
{
    // `id` is not checked here; remove() checks it before building the path.
    return QDir(snapshotsDir(root)).filePath(id + QLatin1String(RecordSuffix));
}

QList<SnapshotRecord> Vault::snapshots(QList<Damaged> *damaged) const
{
    return readRecords(snapshotsDir(root), damaged);
}

QList<SnapshotRecord> Vault::receipts(Receipt kind, QList<Damaged> *damaged) const
{
    return readRecords(receiptsDir(root, kind), damaged);
}

QString Vault::receiptsPath(Receipt kind) const
{
    return receiptsDir(root, kind);
}

bool Vault::readRecord(const QString &path, SnapshotRecord *record, QString *reason) const
{
    // The id comes from the file name: "a.b.json" gives "a.b", which the id rule refuses. `reason`
    // must not be null.
    record->id = QFileInfo(path).completeBaseName();
    // At most one byte more than the record limit is read, so an oversized file is still refused
    // by fromJson's size check without being read whole.
    QFile f(path);
    if (!isRecordId(record->id))
        *reason = tr("not a name the Vault gives");
    else if (!f.open(QIODevice::ReadOnly))
        *reason = tr("cannot be read");
    else if (SnapshotRecord::fromJson(f.read(16 * 1024 * 1024 + 1), record, reason)) {
        QByteArray list;
        // Only a failure to fetch or read the list gets the list-of-areas prefix; a failure in
        // fromJson keeps its own reason.
        if (objects.get(record->areasHash, &list, reason) && record->readAreas(list, reason))
            return true;
        *reason = tr("its list of areas: %1").arg(*reason);
    }
    return false;
}

QList<SnapshotRecord> Vault::readRecords(const QString &folder, QList<Damaged> *damaged) const
{
    QList<SnapshotRecord> records;
    const QDir dir(folder);
    // Every *.json file in the folder is tried; one that fails goes to `damaged` as folder/name
    // with its reason, and reading goes on.
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*") + QLatin1String(RecordSuffix)}, QDir::Files)) {
        SnapshotRecord record;
        QString reason;
        if (readRecord(info.filePath(), &record, &reason))
            records.append(record);
        else if (damaged)
            damaged->append({dir.dirName() + QLatin1Char('/') + info.fileName(), reason});
    }
    // Newest first; equal times fall back to the id, descending.
    std::sort(records.begin(), records.end(), [](const SnapshotRecord &a, const SnapshotRecord &b) {
        return a.time != b.time ? a.time > b.time : a.id > b.id;
    });
    return records;
}

bool Vault::find(const QString &idOrPrefix, SnapshotRecord *record, QString *error) const
{
    // Only snapshots are searched, never receipts. An exact id wins at once; otherwise a prefix
    // must match exactly one record, and two matches give the message naming 2 snapshots. An empty
    // prefix matches nothing.
    const QList<SnapshotRecord> all = snapshots();
    QList<SnapshotRecord> matches;
    for (const SnapshotRecord &r : all) {
        if (r.id == idOrPrefix) {
            *record = r;
            return true;
        }
        if (!idOrPrefix.isEmpty() && r.id.startsWith(idOrPrefix))
            matches.append(r);
    }
    if (matches.size() == 1) {
        *record = matches.first();
        return true;
    }
    if (error)
        *error = matches.isEmpty() ? tr("no snapshot \"%1\" in the Vault").arg(idOrPrefix)
                                   : tr("\"%1\" names %2 snapshots; give more of the name").arg(idOrPrefix).arg(matches.size());
    return false;
}

bool Vault::write(SnapshotRecord &record, QString *error, qint64 *listBytesAdded)
{
    if (!QDir().mkpath(snapshotsDir(root))) {
        if (error)
            *error = tr("%1 cannot be made").arg(snapshotsDir(root));
        return false;
    }
    // The list first: a record is never written before what it names.
    bool listAdded = false;
    const QByteArray list = record.areasJson();
    // `listAdded` tells whether this call stored the list newly; a list already stored adds 0
    // bytes to `listBytesAdded`.
    record.areasHash = objects.put(list, error, &listAdded);
    if (record.areasHash.isEmpty())
        return false;
    if (listBytesAdded)
        *listBytesAdded = listAdded ? list.size() : 0;
    const QByteArray json = record.toJson();
    // Ids come from the UTC time to the second. The first try is the bare stem, then stem-2 up to
    // stem-99, so a name taken by a second snapshot in the same second moves on.
    const QString stem = record.time.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 1; attempt < 100; ++attempt) {
        const QString id = attempt == 1 ? stem : stem + QLatin1Char('-') + QString::number(attempt);
        QString why;
        switch (NewFile::write(recordPath(id), json, NewFile::Mode::NoReplace, &why)) {
        case NewFile::Status::Success:
            record.id = id;
            return true;
        case NewFile::Status::Exists:
            continue;
        case NewFile::Status::CannotWrite:
            if (error)
                *error = why;
            // The list is dropped only if this call stored it, and discardObjects still keeps it
            // if another record names it.
            if (listAdded)
                discardObjects({record.areasHash});
            return false;
        }
    }
    if (error)
        *error = tr("no free name for a snapshot of %1").arg(stem);
    if (listAdded)
        discardObjects({record.areasHash});
    return false;
}

QSet<QString> Vault::referencedObjects(bool *complete) const
{
    QSet<QString> referenced;
    QList<Damaged> damaged;
    // `complete` is false whenever any record file could not be read, since the objects it names
    // are then unknown.
    const QList<SnapshotRecord> records =
        snapshots(&damaged) + receipts(Receipt::Received, &damaged) + receipts(Receipt::Sent, &damaged);
    *complete = damaged.isEmpty();
    for (const SnapshotRecord &record : records) {
        referenced.insert(record.areasHash);
        for (const SnapshotRecord::Area &area : record.areas)
            referenced.insert(area.hash);
    }
    return referenced;
}

bool Vault::remove(const QString &id, QString *error, int *removedObjects)
{
    if (!isRecordId(id) || !QFileInfo::exists(recordPath(id))) {
        if (error)
            *error = tr("no snapshot \"%1\" in the Vault").arg(id);
        return false;
    }
    if (!QFile::remove(recordPath(id))) {
        if (error)
            *error = tr("%1 cannot be removed").arg(recordPath(id));
        return false;
    }
    bool complete = false;
    const QSet<QString> referenced = referencedObjects(&complete);
    // With an unreadable record anywhere, no object is removed and `removedObjects` is 0; the
    // record file itself is already gone.
    const int removed = complete ? objects.removeUnreferenced(referenced) : 0;
    if (removedObjects)
        *removedObjects = removed;
    return true;
}

bool Vault::keepReceipt(Receipt kind, SnapshotRecord &record, const QByteArray &fileBytes, QString *error)
{
    if (record.areas.size() != 1 || !record.areas.first().category) {
        if (error)
            *error = tr("a receipt names exactly one area");
        return false;
    }
    // A receipt comes with every transfer: it takes the lock without the sweep of a whole Vault
    // (each write sweeps the folder it writes into).
    const bool held = lockFile != nullptr;
    // A lock taken here is released at the end; one already held stays held.
    if (!held && !takeLock(error))
        return false;
    const SnapshotRecord::Area &area = record.areas.first();
    // One record per model, category and area; its name is made only of what a record id may hold.
    QString key;
    // Example: with model "AB-1", category TONE and area index 7, characters outside ASCII letters
    // and digits become hyphens, giving "ab-1-tone". That is cut to 48 and becomes "ab-1-tone-7",
    // so the key stays within the 64 characters a record id may have.
    for (QChar c : record.model.toLower() + QLatin1Char('-') + area.category->upperName().toLower())
        key += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QLatin1Char('-');
    key = key.left(48) + QLatin1Char('-') + QString::number(area.areaIndex);
    const QString dir = receiptsDir(root, kind);
    const QString path = QDir(dir).filePath(key + QLatin1String(RecordSuffix));

    QStringList replaced;
    SnapshotRecord earlier;
    QString unreadable;
    // A previous receipt that cannot be read is simply replaced; one that can be read gives the
    // objects that may become unused.
    if (QFileInfo::exists(path) && readRecord(path, &earlier, &unreadable)) {
        replaced << earlier.areasHash;
        if (!earlier.areas.isEmpty())
            replaced << earlier.areas.first().hash;
    }

    bool ok = QDir().mkpath(dir);
    // Each step runs only while all steps before it succeeded, so `error` holds the first failure.
    if (!ok && error)
        *error = tr("%1 cannot be made").arg(dir);
    QStringList added;
    bool wrote = false;
    if (ok) {
        // `wrote` tells whether this call stored the object newly; only such objects are cleaned
        // up on failure.
        record.areas.first().hash = objects.put(fileBytes, error, &wrote);
        record.areas.first().size = fileBytes.size();
        ok = !record.areas.first().hash.isEmpty();
        if (wrote)
            added << record.areas.first().hash;
    }
    if (ok) {
        record.areasHash = objects.put(record.areasJson(), error, &wrote);
        ok = !record.areasHash.isEmpty();
        if (wrote)
            added << record.areasHash;
    }
    // Replace mode overwrites the previous receipt for the same area, unlike a snapshot, which
    // never replaces a file.
    if (ok)
        ok = NewFile::write(path, record.toJson(), NewFile::Mode::Replace, error) == NewFile::Status::Success;
    if (ok)
        record.id = key;
    // What only the replaced record (or, on failure, only this one) referred to goes now; the same
    // data received again leaves nothing to look for.
    QStringList unused = ok ? replaced : added;
    // Example: the same file received again yields the same two hashes, so both leave `replaced`
    // and nothing is discarded. On failure, only objects this call stored newly are candidates.
    if (ok) {
        unused.removeAll(record.areasHash);
        unused.removeAll(record.areas.first().hash);
    }
    if (!unused.isEmpty())
        discardObjects(unused);
    if (!held)
        unlock();
    return ok;
}

int Vault::discardObjects(const QStringList &hashes)
{
    // References are gathered from every record again; if any record file is unreadable, nothing
    // is removed and the result is 0.
    bool complete = false;
    const QSet<QString> referenced = referencedObjects(&complete);
    return complete ? objects.remove(hashes, referenced) : 0;
}

}
