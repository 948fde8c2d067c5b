/*
 * Keeps a LibraryIndex in step with the files under a set of roots and with the snapshot and
 * receipt records of a Vault folder. scan takes a lock file beside the index, opens a transaction,
 * runs scanRoot for each root and then scanSnapshots, and commits only when every pass succeeds;
 * an index write failure rolls everything back. Each pass compares a file's size and modification
 * time with the state the index stored, re-reads only new or changed files through read,
 * readPackage and readUserDataFile, and removes index records for files no longer found. Items
 * that cannot be read go into the Report's skipped list, and the scan continues past them.
 */
#include "LibraryScanner.h"

#include "data/CategoryList.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/AbstractFile.h"
#include "file/CommonFormatFile.h"
#include "file/FileResult.h"
#include "file/HistoryFolder.h"
#include "file/ModelAcceptance.h"
#include "file/NewFile.h"
#include "file/PackageFile.h"
#include "file/SnapshotFiles.h"
#include "file/Vault.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace qel::vkpr::file {

namespace {

// Free functions here have no class tr(), so this one translates under a fixed context string.
QString tr(const char *text)
{
    return QCoreApplication::translate("qel::vkpr::file::LibraryScanner", text);
}

// A file counts as changed when either value differs from the stored state. The content is not
// hashed for this check.
LibraryIndex::FileState stateOf(const QFileInfo &info)
{
    return LibraryIndex::FileState{info.size(), info.lastModified().toMSecsSinceEpoch()};
}

bool sameState(const LibraryIndex::FileState &a, const LibraryIndex::FileState &b)
{
    return a.size == b.size && a.modified == b.modified;
}

// Lowercase hex, 64 characters. It is stored as an entry's hash, so the same content found in
// different places gets the same hash.
QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Only CommonFormatFile has a model field, so other formats give an empty model, which callers
// then fill from the package or record. The fixed-size field is NUL padded: "Ferro-B2" followed by
// eight NULs becomes "Ferro-B2".
QString modelOf(AbstractFile &file)
{
    const auto *common = dynamic_cast<CommonFormatFile *>(&file);
    if (!common)
        return QString();
    QString model = common->model;
    model.remove(QChar(0));
    return model.trimmed();
}

// Decided by suffix alone, compared case-insensitively, so the package is not opened here.
bool isPackage(const QString &fileName)
{
    return QFileInfo(fileName).suffix().compare(QLatin1String(PackageFile::fileSuffix), Qt::CaseInsensitive) == 0;
}

}

// The history root is made absolute and cleaned so that read can test paths by prefix. An empty
// root stays empty and turns history detection off. The Vault stays empty until setVault is
// called.
LibraryScanner::LibraryScanner(LibraryIndex &index, const QList<data::DataCategory *> &categories,
                               const QString &historyRoot)
    : index(index)
    , categories(categories)
    , history(historyRoot.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(historyRoot).absoluteFilePath()))
{
}

LibraryScanner::LibraryScanner(LibraryIndex &index, const QString &historyRoot)
    : LibraryScanner(index, data::CategoryList::all(), historyRoot)
{
    // The Vault defaults to the folder that holds the index file, so scan also indexes that
    // folder's records whenever it is a directory.
    vault = QFileInfo(index.path()).absolutePath();
}

bool LibraryScanner::isCandidate(const QString &fileName) const
{
    // Hidden names and NewFile temporary names are rejected before the suffix test, so a matching
    // suffix never lets them in.
    if (fileName.startsWith(QLatin1Char('.')) || NewFile::isTemporaryName(fileName))
        return false;
    if (isPackage(fileName))
        return true;
    // The suffix is compared with its dot, as the category extension lists hold it: "song.abc" is
    // tested as ".abc".
    const QString suffix = QLatin1Char('.') + QFileInfo(fileName).suffix();
    for (const data::DataCategory *category : categories) {
        if (category->fileExtensions().contains(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

const data::DataCategory *LibraryScanner::categoryForKey(const QString &key) const
{
    for (const data::DataCategory *category : categories) {
        // This is an exact, case-sensitive match on upperName. An unknown package key gives null,
        // which readPackage reports as skipped.
        if (category->upperName() == key)
            return category;
    }
    return nullptr;
}

// Tries, in list order, each category whose extensions include the suffix, and the first one that
// parses wins. Only the entry's category, model, hash and size are set here; place, kind and name
// are left to the caller. The hash and size describe the parsed data, not the raw bytes.
bool LibraryScanner::readUserDataFile(const QString &path, const QByteArray &bytes, LibraryIndex::Entry &entry,
                                      QString *reason) const
{
    const QString suffix = QLatin1Char('.') + QFileInfo(path).suffix();
    for (const data::DataCategory *category : categories) {
        if (!category->fileExtensions().contains(suffix, Qt::CaseInsensitive))
            continue;
        QSharedPointer<AbstractFile> file = category->createFile();
        if (!file)
            continue;
        if (file->parse(bytes) != FileResult::Success) {
            // A file of another model than the current keyboard's: read as that model's keyboard
            // reads it (its header names the model where the format has one).
            QString model = ModelAcceptance::normalisedFileModel(QString::fromLatin1(bytes.left(CommonFormatFile::modelFieldSize)));
            data::KeyboardInfo *profile = data::KeyboardInfo::profileForModel(model);
            if (!profile)
                continue;
            // The profile lasts only until the end of this block, so only the retried parse runs
            // under the other model. modelOf and hashing run after it has ended.
            const data::KeyboardInfo::ThreadProfile reading(profile, model);
            // Created after the profile is set, so the retry parses with a new object rather than
            // the one that failed.
            file = category->createFile();
            if (file->parse(bytes) != FileResult::Success)
                continue;
        }
        entry.category = category->upperName();
        entry.model = modelOf(*file);
        entry.hash = sha256(file->data);
        entry.size = file->data.size();
        return true;
    }
    if (reason)
        *reason = tr("not a user data file this program reads");
    return false;
}

// False only when the package cannot be opened. Otherwise it returns true even if every element
// was skipped. Elements are visited by category and then by area index.
bool LibraryScanner::readPackage(const QString &path, QList<LibraryIndex::Entry> &entries, QString *reason,
                                 QStringList *skipped) const
{
    PackageFile package;
    if (!package.open(path)) {
        if (reason)
            *reason = package.errorString();
        return false;
    }
    for (auto it = package.categories.cbegin(); it != package.categories.cend(); ++it) {
        const data::DataCategory *category = categoryForKey(it.key());
        for (int area = 0; area < it->elements.size(); ++area) {
            const PackageFile::Element &element = it->elements.at(area);
            if (element.isEmpty())
                continue;
            const QString place = path + QLatin1Char('#') + element.entryName;
            QByteArray bytes;
            LibraryIndex::Entry entry;
            QString why;
            // The first failing check sets why. A failure from readUserDataFile has its own reason
            // replaced by this category-specific message.
            if (!category)
                why = tr("a category this program does not know (%1)").arg(it.key());
            else if (!package.elementData(it.key(), area, bytes))
                why = package.errorString();
            else if (!readUserDataFile(element.entryName, bytes, entry, &why))
                why = tr("not a readable %1 file").arg(category->displayName());
            if (!why.isEmpty()) {
                if (skipped)
                    *skipped << QStringLiteral("%1: %2").arg(place, why);
                continue;
            }
            entry.place = place;
            entry.kind = QStringLiteral("package");
            // A package shows an element by the name of the file it came from.
            entry.name = element.name.isEmpty() ? QFileInfo(element.entryName).completeBaseName() : element.name;
            if (category->fileExtensions().contains(QLatin1Char('.') + QFileInfo(entry.name).suffix(), Qt::CaseInsensitive))
                entry.name = QFileInfo(entry.name).completeBaseName();
            // A format without a model field takes the package's model name.
            if (entry.model.isEmpty())
                entry.model = package.modelName;
            entries << entry;
        }
    }
    return true;
}

// Packages go to readPackage. Other files are size-checked before they are opened, and the result
// is one entry or none.
bool LibraryScanner::read(const QString &path, QList<LibraryIndex::Entry> &entries, QString *reason,
                          QStringList *skipped) const
{
    if (isPackage(path))
        return readPackage(path, entries, reason, skipped);
    const QFileInfo info(path);
    if (info.size() > AbstractFile::maxFileSize) {
        if (reason)
            *reason = tr("larger than any user data file");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    LibraryIndex::Entry entry;
    // Reads at most one byte past the limit. A file that grew after the size check then hands
    // parse more than maxFileSize bytes instead of being cut to exactly the limit.
    if (!readUserDataFile(path, file.read(AbstractFile::maxFileSize + 1), entry, reason))
        return false;
    entry.place = path;
    entry.kind = QStringLiteral("file");
    entry.name = info.completeBaseName();
    HistoryFolder::Entry kept;
    // The '/' keeps a sibling folder such as "History2" from matching a history root "History".
    // The file name must also parse as a History name before the entry becomes kind "history".
    if (!history.isEmpty() && path.startsWith(history + QLatin1Char('/')) && HistoryFolder::parseFileName(info.fileName(), &kept)) {
        entry.kind = QStringLiteral("history");
        if (!kept.dataName.isEmpty())
            entry.name = kept.dataName;
    }
    entries << entry;
    return true;
}

// `known` starts as every path the index holds under root, and each path found is taken out of it.
// The leftovers are files that have vanished, and they are removed from the index, except those
// under the Vault. A root that is a file is scanned alone.
bool LibraryScanner::scanRoot(const QString &root, Report &report)
{
    const QFileInfo rootInfo(root);
    QHash<QString, LibraryIndex::FileState> known = index.files(root);
    QStringList found;
    if (rootInfo.isFile()) {
        found << root;
    } else if (rootInfo.isDir()) {
        // Symbolic links are not followed: a link back up would never end. The Vault's pieces are
        // read through its snapshot records, not as loose files.
        const QString objects = QDir(root).filePath(QStringLiteral("Vault/objects"));
        QDirIterator it(root, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (isCandidate(it.fileName()) && !path.startsWith(objects + QLatin1Char('/')))
                found << path;
        }
    }
    for (const QString &path : found) {
        ++report.filesSeen;
        const LibraryIndex::FileState state = stateOf(QFileInfo(path));
        const auto previous = known.constFind(path);
        // A path with no stored state always counts as changed, so new files are read.
        const bool unchanged = previous != known.cend() && sameState(*previous, state);
        // Removed before the unchanged test's continue, so `known` ends holding only paths that
        // were not found.
        known.remove(path);
        if (unchanged)
            continue;
        ++report.filesRead;
        QList<LibraryIndex::Entry> entries;
        QString reason;
        // A package's skipped elements go straight into report.skipped through the pointer. Only a
        // whole-file failure is added here.
        if (!read(path, entries, &reason, &report.skipped))
            report.skipped << QStringLiteral("%1: %2").arg(path, reason);
        // An unreadable file is remembered too, so that it is named again only once it changes.
        if (!index.putFile(path, state, entries)) {
            error = index.errorString();
            return false;
        }
    }
    // Vault records are left alone here even when a root covers the Vault, because scanRecords
    // tracks them under their own folders.
    const QString vaultPrefix = vault.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(vault).absoluteFilePath()) + QLatin1Char('/');
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        // Snapshot records are looked at by the snapshot pass, not as loose files.
        if (!vaultPrefix.isEmpty() && it.key().startsWith(vaultPrefix))
            continue;
        ++report.filesRemoved;
        if (!index.removeFile(it.key())) {
            error = index.errorString();
            return false;
        }
    }
    return true;
}

// Damaged records from all three listings collect in one list and are reported as skipped. The
// three passes are joined with &&, so the first index failure stops the rest.
bool LibraryScanner::scanSnapshots(Report &report)
{
    const Vault source(vault);
    QList<Vault::Damaged> damaged;
    const QList<SnapshotRecord> snapshots = source.snapshots(&damaged);
    const QList<SnapshotRecord> received = source.receipts(Vault::Receipt::Received, &damaged);
    const QList<SnapshotRecord> sent = source.receipts(Vault::Receipt::Sent, &damaged);
    for (const Vault::Damaged &record : damaged)
        report.skipped << QStringLiteral("%1: %2").arg(QDir(vault).filePath(record.fileName), record.reason);
    // The snapshot folder is taken as the parent of a record path built for the id "x". Only that
    // folder is used.
    const QString snapshotsDir = QFileInfo(source.recordPath(QStringLiteral("x"))).absolutePath();
    return scanRecords(source, snapshots, snapshotsDir, QStringLiteral("snapshot"), report)
        && scanRecords(source, received, QFileInfo(source.receiptsPath(Vault::Receipt::Received)).absoluteFilePath(),
                       QStringLiteral("received"), report)
        && scanRecords(source, sent, QFileInfo(source.receiptsPath(Vault::Receipt::Sent)).absoluteFilePath(),
                       QStringLiteral("sent"), report);
}

// Each record is tracked as the file dir/ID.json by size and time, like loose files. When that
// file has changed, every area is fetched from the store by hash and parsed under the file name
// SnapshotFiles gives, so the suffix picks the category.
bool LibraryScanner::scanRecords(const Vault &source, const QList<SnapshotRecord> &records, const QString &dir,
                                 const QString &kind, Report &report)
{
    QHash<QString, LibraryIndex::FileState> known = index.files(dir);
    for (const SnapshotRecord &record : records) {
        const QString path = QDir(dir).filePath(record.id + QStringLiteral(".json"));
        const LibraryIndex::FileState state = stateOf(QFileInfo(path));
        const auto previous = known.constFind(path);
        const bool unchanged = previous != known.cend() && sameState(*previous, state);
        known.remove(path);
        ++report.filesSeen;
        if (unchanged)
            continue;
        ++report.filesRead;
        // An area is found by the same content as the file it was received as. A snapshot's place
        // names the snapshot; a receipt's the time of the receive or send, in the same form.
        const QString stem = kind == QLatin1String("snapshot") ? record.id
                                                               : record.time.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QList<LibraryIndex::Entry> entries;
        for (const SnapshotRecord::Area &area : record.areas) {
            // The three-argument arg fills %1 to %3, and the second call fills %4 with the area
            // number, for example "snapshot:ID/CATEGORY/3".
            const QString place = QStringLiteral("%1:%2/%3/%4").arg(kind, stem, area.category->upperName()).arg(area.areaNumber);
            QByteArray bytes;
            QString why;
            LibraryIndex::Entry entry;
            if (!source.store().get(area.hash, &bytes, &why)
                || !readUserDataFile(SnapshotFiles::fileName(record, area), bytes, entry, &why)) {
                report.skipped << QStringLiteral("%1: %2").arg(place, why);
                continue;
            }
            entry.place = place;
            entry.kind = kind;
            entry.name = area.name;
            if (entry.model.isEmpty())
                entry.model = record.model;
            entries << entry;
        }
        // Stored even when every area was skipped, so the record is not read again until it
        // changes.
        if (!index.putFile(path, state, entries)) {
            error = index.errorString();
            return false;
        }
    }
    // These are records whose files were not among the listed records, so their entries leave the
    // index.
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        ++report.filesRemoved;
        if (!index.removeFile(it.key())) {
            error = index.errorString();
            return false;
        }
    }
    return true;
}

// With a null report the counts go to a local Report and are lost. A caller's Report is added to,
// not reset.
bool LibraryScanner::scan(const QStringList &roots, Report *report)
{
    Report local;
    Report &out = report ? *report : local;
    QLockFile lock(index.path() + QStringLiteral(".lock"));
    // A stale time of 0 means QLockFile never treats an existing lock as stale. tryLock waits up
    // to 2000 ms, and the lock is released when `lock` goes out of scope on any return.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(2000)) {
        error = tr("another program is scanning the library; try again when it has finished");
        return false;
    }
    if (!index.begin()) {
        error = index.errorString();
        return false;
    }
    for (const QString &root : roots) {
        const QString clean = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
        // A missing root is reported as skipped and does not fail the scan.
        if (!QFileInfo::exists(clean)) {
            out.skipped << QStringLiteral("%1: %2").arg(clean, tr("no such file or folder"));
            continue;
        }
        if (!scanRoot(clean, out)) {
            index.rollback();
            return false;
        }
    }
    // Runs only when a Vault is set and is a directory, after every root.
    if (!vault.isEmpty() && QFileInfo(vault).isDir() && !scanSnapshots(out)) {
        index.rollback();
        return false;
    }
    if (!index.commit()) {
        error = index.errorString();
        return false;
    }
    return true;
}

}
