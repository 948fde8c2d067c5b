// The History folder: kept files, their names, and the bound on their total size.
#include "file/HistoryFolder.h"

#include "app/DiskUtil.h"
#include "app/Settings.h"
#include "data/CategoryList.h"
#include "data/DataCategory.h"
#include "file/AbstractFile.h"
#include "file/FileResult.h"
#include "file/NewFile.h"
#include "file/ReceivedFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace qel::vkpr::file {

namespace {

// Fixed-width fields, so names also sort by time as plain text.
const QString TimeFormat = QStringLiteral("yyyy-MM-dd HHmmss");
// Keyboard names are short; this only keeps an odd one from making the name too long for the disk.
constexpr int MaxDataNameLength = 64;

bool newerFirst(const HistoryFolder::Entry &a, const HistoryFolder::Entry &b)
{
    // Newest first; equal times are ordered by path so the order does not depend on directory
    // listing order.
    if (a.when != b.when)
        return a.when > b.when;
    return a.path > b.path;
}

}

HistoryFolder::HistoryFolder(const QString &root, qint64 limitBytes)
    : root(root)
    , limit(limitBytes)
{
}

QString HistoryFolder::defaultRoot()
{
    return QDir(etc::Settings::instance()->mainDataDirectory).filePath(QStringLiteral("History"));
}

HistoryFolder HistoryFolder::fromSettings(bool on)
{
    if (!on)
        return HistoryFolder();
    // Cast before multiplying so a large setting cannot overflow int; the limit is in decimal
    // megabytes, 500 giving 500,000,000 bytes.
    return HistoryFolder(defaultRoot(), qint64(etc::Settings::instance()->historyLimitMB) * 1000 * 1000);
}

QString HistoryFolder::categoryPath(const data::DataCategory *category) const
{
    // An empty path means nothing is kept: keep reports CannotWrite and entries returns an empty
    // list.
    if (!isOn() || !category)
        return QString();
    return QDir(root).filePath(etc::safeFileName(category->displayName()));
}

QString HistoryFolder::fileName(const data::DataCategory *category, const QDateTime &when, int areaNumber,
                                const QString &dataName)
{
    // Time, a blank, the area number, then a blank and the data name when there is one, then the
    // category's extension.
    QString stem = when.toString(TimeFormat) + QLatin1Char(' ') + QString::number(areaNumber);
    // Trimmed after the cut so a blank at the cut point is not left at the end.
    const QString name = ReceivedFileName::eightBit(dataName).left(MaxDataNameLength).trimmed();
    if (!name.isEmpty())
        stem += QLatin1Char(' ') + name;
    return etc::safeFileName(stem) + (category ? category->fileExtension() : QString());
}

bool HistoryFolder::parseFileName(const QString &fileName, Entry *entry)
{
    // The name is optional and matched lazily, so that a " (2)" after a nameless area is not taken for one.
    static const QRegularExpression pattern(
        QStringLiteral("\\A(\\d{4}-\\d{2}-\\d{2} \\d{6}) (\\d+)(?: (.*?))?\?(?: \\(\\d+\\))?\\.[^.]+\\z"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return false;
    // The regular expression accepts digit patterns that are no real time, such as month 13; those
    // fail here.
    const QDateTime when = QDateTime::fromString(match.captured(1), TimeFormat);
    if (!when.isValid())
        return false;
    // A null entry only tests whether the name is one this program makes.
    if (entry) {
        entry->when = when;
        entry->areaNumber = match.captured(2).toInt();
        entry->dataName = match.captured(3);
    }
    return true;
}

HistoryFolder::Kept HistoryFolder::keep(const data::DataCategory *category, int areaNumber, const QString &dataName,
                                        const QByteArray &received, const QDateTime &when) const
{
    Kept kept;
    const QString folder = categoryPath(category);
    if (folder.isEmpty() || !etc::ensureDirectory(folder)) {
        kept.result = FileResult::CannotWrite;
        return kept;
    }
    const QString name = fileName(category, when, areaNumber, dataName);
    // When the name is taken, NewFile asks for numbered variants, so the file actually written may
    // differ from name.
    NewFile out(QDir(folder).filePath(name), [name](int n) { return etc::numberedFileName(name, n); });
    kept.result = AbstractFile::saveReceived(category, received, out);
    if (kept.result == FileResult::Success) {
        kept.path = out.target();
        // The file just kept is spared, even when it alone exceeds the limit.
        trim(kept.path);
    }
    return kept;
}

QList<HistoryFolder::Entry> HistoryFolder::entries(const data::DataCategory *category) const
{
    QList<Entry> list;
    const QString folder = categoryPath(category);
    if (folder.isEmpty())
        return list;
    const QStringList extensions = category->fileExtensions();
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : files) {
        Entry entry;
        // Extensions are matched case-insensitively, so a name ending in upper or lower case
        // counts the same.
        const bool ours = std::any_of(extensions.begin(), extensions.end(), [&info](const QString &ext) {
            return info.fileName().endsWith(ext, Qt::CaseInsensitive);
        });
        // A link is not something this program kept, whatever its name.
        if (!ours || info.isSymLink() || !parseFileName(info.fileName(), &entry))
            continue;
        entry.path = info.absoluteFilePath();
        entry.size = info.size();
        list << entry;
    }
    std::sort(list.begin(), list.end(), newerFirst);
    return list;
}

QStringList HistoryFolder::trim(const QString &spared) const
{
    QStringList removed;
    if (!isOn())
        return removed;
    // Only what this program kept counts and goes: its own names with the extension of the
    // category whose folder they lie in. Anything else the user put under History stays.
    QList<Entry> all;
    qint64 total = 0;
    QSet<QString> folders;
    // Only the folders of categories whose data can be kept.
    for (const data::DataCategory *category : data::CategoryList::all()) {
        if (folders.contains(categoryPath(category)))
            continue;
        folders.insert(categoryPath(category));
        for (const Entry &entry : entries(category)) {
            total += entry.size;
            all << entry;
        }
    }
    std::sort(all.begin(), all.end(), newerFirst);
    // Made absolute so a relative path compares equal to the absolute paths entries returns.
    const QString sparedPath = spared.isEmpty() ? QString() : QFileInfo(spared).absoluteFilePath();
    // Removes from the oldest end until the total is within the limit; the spared file stays
    // counted, so older files may all go to make room for it.
    while (total > limit && !all.isEmpty()) {
        const Entry oldest = all.takeLast();
        if (oldest.path == sparedPath)
            continue;
        // Trash first, plain delete if that fails; a file that stays keeps its size in the total,
        // and the loop goes on to the next oldest.
        if (etc::moveToTrash(oldest.path) || QFile::remove(oldest.path)) {
            total -= oldest.size;
            removed << oldest.path;
        }
    }
    return removed;
}

}
