// The keyboard's catalogue of the WAV files on its SD card: fixed 32-byte entry records and a
// trailer, in "MUSICDAT/ORVENWAV.DIR".
#pragma once

#include "file/AbstractFile.h"

#include <QDir>
#include <QList>
#include <QString>

namespace qel::vkpr::audio {
struct WaveFormat;
}

namespace qel::vkpr::file {

class CardAudioControlFile : public AbstractFile
{
public:
    static constexpr int RecordSize = 32;
    static constexpr int MaxEntries = 999;
    static QString folderName() { return QStringLiteral("MUSICDAT"); }
    static QString fileName() { return QStringLiteral("ORVENWAV.DIR"); }

    enum Kind : int { RecPlay = 0, PlayOnly42819 = 1, PlayOnly44100 = 2 };

    struct Entry
    {
        QString name;   // up to 8 characters
        QString suffix; // up to 3 characters
        int kind = PlayOnly44100;
        qint32 dataSize = 0;
        qint32 seconds = 0;
        QString displayName; // up to 12 characters, space padded

        bool isValid() const;
        bool isPlayOnly() const { return kind != RecPlay; }
        QString fileName() const { return name + QLatin1Char('.') + suffix; }
    };

    struct Trailer
    {
        int flag = 255; // 0 or 255
        int number = 0; // 0..99
    };

    CardAudioControlFile();
    // The catalogue of a card folder (the one holding the audio files); not loaded yet.
    explicit CardAudioControlFile(const QDir &cardFolder);

    // The card folder under an SD card directory.
    static QDir cardFolder(const QString &sdCardDirectory);

    void clear() override;
    int parse(const QByteArray &bytes) override;
    int serialise(QByteArray &out) override;
    bool isValid() override;

    // Loads from the card folder; a FileResult.
    int load();
    // Saves into the card folder whole or not at all (the old catalogue stays on a failure),
    // lifting the file's protection for the write and restoring it afterwards; a FileResult.
    // Changes to a card go through audio::CardStore, which reads the catalogue again first.
    int save();
    QString path() const;
    QDir folder() const { return dir; }

    const QList<Entry> &entries() const { return list; }
    Trailer trailer() const { return tail; }
    int count(bool playOnly) const;
    const Entry *playOnlyEntry(int n) const;
    const Entry *recPlayEntry(int n) const;
    // Index in the whole list of the n-th play-only (or Rec/Play) entry; -1 when there is none.
    int indexOf(bool playOnly, int n) const;

    void append(const Entry &entry);
    bool replacePlayOnly(int n, const Entry &entry);
    void replaceAt(int index, const Entry &entry) { list[index] = entry; }
    bool removePlayOnly(int n);
    void setEntries(const QList<Entry> &entries) { list = entries; }
    // `wanted` (trimmed, cut to leave room for a "(n)") made different from every display name.
    QString uniqueDisplayName(const QString &wanted) const;

    // The entry for a card file from its converted format; the display name from the PC file's
    // base name, printable ASCII only, made unique. Kind 0 (invalid) for an unplayable rate.
    Entry entryFor(const QString &cardFileName, const audio::WaveFormat &format, const QString &sourcePath) const;

private:
    QDir dir;
    QList<Entry> list;
    Trailer tail;
};

}
