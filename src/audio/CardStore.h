// The one owner of the keyboard's SD card audio folder (MUSICDAT): it reads and checks the catalogue
// (its names come from the card and are outside input), changes it by entry identity (file name),
// reads it again right before every write so that no writer saves an older catalogue over a newer
// one, saves it whole or not at all, and is the only code that creates, protects or removes card files.
#pragma once

#include "audio/CardAudioControlFile.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace qel::vkpr::audio {

struct WaveFormat;

class CardStore
{
public:
    using Entry = file::CardAudioControlFile::Entry;

    explicit CardStore(const QDir &cardFolder);
    // The store of the MUSICDAT folder under an SD card directory.
    static CardStore forCard(const QString &sdCardDirectory);

    QDir folder() const { return dir; }
    QString cataloguePath() const { return catalogue.path(); }

    // Reads the catalogue again; a FileResult.
    int load();
    const QList<Entry> &entries() const { return catalogue.entries(); }
    const file::CardAudioControlFile &current() const { return catalogue; }

    // Whether an entry names a plain file of the card folder. Other entries (a path separator, "..",
    // control bytes, an empty name) are listed as unreadable and never used as a path.
    static bool isReadable(const Entry &entry);
    // The path of a readable entry's file; empty for an unreadable one.
    QString audioPath(const Entry &entry) const;
    // The readable play-only entry with this card file name, or null.
    const Entry *playOnly(const QString &fileName) const;

    // A generated card file name ("_XXXXXXX.WV7") no file in the folder has yet.
    QString freeAudioName() const;
    QString pathOf(const QString &cardFileName) const { return dir.filePath(cardFileName); }
    // Protects a card file as the keyboard expects (read-only, hidden, system).
    bool protect(const QString &cardFileName) const;
    // Removes a card file this program has just written and not yet recorded.
    void discard(const QString &cardFileName) const;
    // Removes the half-written files that a run of this program, killed while writing, left here.
    void removeLeftovers() const;

    enum class Result {
        Done,
        CatalogueUnreadable, // nothing was changed
        CatalogueUnwritable, // nothing was changed
        Full,                // 999 entries already; nothing was changed
    };

    // Records a new card file from its converted format, with the display name from the PC file's
    // base name; replaces the entry of `replacing` when it is still listed (its file then goes to
    // the trash), else appends. `added` receives the new entry.
    Result add(const QString &cardFileName, const WaveFormat &format, const QString &sourcePath,
               const QString &replacing = QString(), Entry *added = nullptr);

    struct Removal
    {
        Result result = Result::Done;
        QStringList removed;  // file names no longer on the card (in the trash)
        QStringList kept;     // file names still on the card and still listed
        QStringList unlisted; // file names still on the card that the catalogue could not list again
    };
    // Deletes play-only entries by file name: the catalogue without them is saved first, then each file
    // goes to the trash. A file that cannot be moved is listed again and protected as before. Entries
    // whose files are gone are dropped on the way.
    Removal remove(const QStringList &fileNames);

private:
    // Saves `c` (already read again under the lock) with the protection lifted for the write only.
    bool save(file::CardAudioControlFile &c) const;
    // Moves a card file to the trash; on failure it keeps its protection.
    bool trash(const QString &path) const;

    QDir dir;
    file::CardAudioControlFile catalogue;
};

}
