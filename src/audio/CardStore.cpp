// Catalogue changes as read-change-write under one lock, by file name, and the card's files.
#include "audio/CardStore.h"

#include "app/DiskUtil.h"
#include "audio/CardFileAttributes.h"
#include "audio/WaveFormat.h"
#include "file/FileResult.h"
#include "file/NewFile.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace qel::vkpr::audio {

namespace {

// Every change in this process (the window, its worker, the tool) reads and writes under it.
std::mutex &catalogueLock()
{
    static std::mutex lock;
    return lock;
}

// One change at a time on a card: the threads of this process, then other programs (an advisory lock
// on the card folder itself, so that nothing is written to the card for it).
class ChangeLock
{
public:
    explicit ChangeLock(const QDir &folder)
        : guard(catalogueLock()), fd(::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd >= 0)
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~ChangeLock()
    {
        if (fd >= 0)
            ::close(fd);
    }
    ChangeLock(const ChangeLock &) = delete;
    ChangeLock &operator=(const ChangeLock &) = delete;

private:
    std::lock_guard<std::mutex> guard;
    const int fd;
};

bool isPlainPart(const QString &part)
{
    if (part.isEmpty())
        return false;
    for (const QChar c : part) {
        const ushort u = c.unicode();
        // A colon is no FAT name's, and in front it would make Qt read its own resources.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

int indexOfPlayOnly(const QList<CardStore::Entry> &entries, const QString &fileName)
{
    for (int i = 0; i < entries.size(); ++i) {
        const CardStore::Entry &e = entries.at(i);
        if (e.isPlayOnly() && CardStore::isReadable(e) && e.fileName() == fileName)
            return i;
    }
    return -1;
}

}

CardStore::CardStore(const QDir &cardFolder) : dir(cardFolder), catalogue(cardFolder) {}

CardStore CardStore::forCard(const QString &sdCardDirectory)
{
    return CardStore(file::CardAudioControlFile::cardFolder(sdCardDirectory));
}

int CardStore::load()
{
    std::lock_guard<std::mutex> guard(catalogueLock());
    return catalogue.load();
}

bool CardStore::isReadable(const Entry &entry)
{
    if (!isPlainPart(entry.name) || !isPlainPart(entry.suffix))
        return false;
    // Dots lead to hidden files and to "." and ".."; a suffix never holds one.
    if (entry.name.startsWith(QLatin1Char('.')) || entry.suffix.contains(QLatin1Char('.')))
        return false;
    return QFileInfo(entry.fileName()).fileName() == entry.fileName();
}

QString CardStore::audioPath(const Entry &entry) const
{
    return isReadable(entry) ? dir.filePath(entry.fileName()) : QString();
}

const CardStore::Entry *CardStore::playOnly(const QString &fileName) const
{
    const int i = indexOfPlayOnly(catalogue.entries(), fileName);
    return i < 0 ? nullptr : &catalogue.entries().at(i);
}

QString CardStore::freeAudioName() const
{
    QString name;
    do {
        name = QStringLiteral("_%1.WV7").arg(QUuid::createUuid().toString().mid(1, 7).toUpper());
    } while (QFileInfo::exists(dir.filePath(name)));
    return name;
}

bool CardStore::protect(const QString &cardFileName) const
{
    return CardFileAttributes::protect(dir.filePath(cardFileName));
}

void CardStore::discard(const QString &cardFileName) const
{
    const QString path = dir.filePath(cardFileName);
    if (cardFileName.isEmpty() || !QFileInfo::exists(path))
        return;
    CardFileAttributes::makeWritable(path);
    QFile::remove(path);
}

void CardStore::removeLeftovers() const
{
    file::NewFile::removeLeftovers(dir.path());
}

bool CardStore::save(file::CardAudioControlFile &c) const
{
    return c.save() == file::FileResult::Success;
}

bool CardStore::trash(const QString &path) const
{
    CardFileAttributes::makeWritable(path);
    if (etc::moveToTrash(path))
        return true;
    CardFileAttributes::protect(path);
    return false;
}

CardStore::Result CardStore::add(const QString &cardFileName, const WaveFormat &format, const QString &sourcePath,
                                 const QString &replacing, Entry *added)
{
    const ChangeLock lock(dir);
    // What is on the card now, not what was read before the conversion.
    file::CardAudioControlFile fresh(dir);
    if (fresh.load() != file::FileResult::Success)
        return Result::CatalogueUnreadable;
    const int old = replacing.isEmpty() ? -1 : indexOfPlayOnly(fresh.entries(), replacing);
    if (old < 0 && fresh.entries().size() >= file::CardAudioControlFile::MaxEntries)
        return Result::Full;
    const Entry entry = fresh.entryFor(cardFileName, format, sourcePath);
    if (old >= 0)
        fresh.replaceAt(old, entry);
    else
        fresh.append(entry);
    if (!save(fresh))
        return Result::CatalogueUnwritable;
    catalogue.load();
    if (added)
        *added = entry;
    // Only once the catalogue no longer names it; a file that will not go stays, unlisted.
    if (old >= 0)
        trash(dir.filePath(replacing));
    return Result::Done;
}

CardStore::Removal CardStore::remove(const QStringList &fileNames)
{
    const ChangeLock lock(dir);
    Removal removal;
    file::CardAudioControlFile fresh(dir);
    if (fresh.load() != file::FileResult::Success) {
        removal.result = Result::CatalogueUnreadable;
        return removal;
    }
    struct Gone
    {
        int index; // where it stood among the entries that stay
        Entry entry;
    };
    QList<Gone> gone;
    QList<Entry> entries;
    for (const Entry &e : fresh.entries()) {
        if (e.isPlayOnly() && isReadable(e)) {
            if (fileNames.contains(e.fileName())) {
                gone.append({int(entries.size()), e});
                continue;
            }
            if (!QFileInfo::exists(dir.filePath(e.fileName())))
                continue; // its file is gone already
        }
        entries.append(e);
    }
    fresh.setEntries(entries);
    if (!save(fresh)) {
        removal.result = Result::CatalogueUnwritable;
        for (const Gone &g : gone)
            removal.kept << g.entry.fileName();
        catalogue.load();
        return removal;
    }
    // The catalogue no longer names them: now the files go, to the trash so that they can come back.
    QList<Gone> stayed;
    for (const Gone &g : gone) {
        if (trash(dir.filePath(g.entry.fileName())) || !QFileInfo::exists(dir.filePath(g.entry.fileName())))
            removal.removed << g.entry.fileName();
        else
            stayed << g;
    }
    if (!stayed.isEmpty()) {
        // A file that stayed is listed again where it was, so that the keyboard still plays it.
        int inserted = 0;
        for (const Gone &g : stayed) {
            entries.insert(qMin(g.index + inserted++, int(entries.size())), g.entry);
            removal.kept << g.entry.fileName();
        }
        fresh.setEntries(entries);
        if (!save(fresh)) {
            // Still on the card, though no longer listed: say so rather than "kept".
            removal.result = Result::CatalogueUnwritable;
            removal.unlisted = removal.kept;
            removal.kept.clear();
        }
    }
    catalogue.load();
    return removal;
}

}
