// Real-looking user data of every category, for the simulator, the demo and tests: payloads as the
// keyboard sends them and whole files as this program writes them for the current keyboard.
#include "file/SampleDataFiles.h"

#include "data/AllDataCategory.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/RhythmDataCategory.h"
#include "data/SequencerDataCategory.h"
#include "data/SongDataCategory.h"
#include "data/ToneDataCategory.h"
#include "file/AbstractFile.h"
#include "file/FileBytes.h"
#include "file/FileResult.h"
#include "file/MemberRecords.h"

#include <QDir>

namespace qel::vkpr::file {

namespace {
// Filler that looks like parameter data rather than a repeated pattern; fixed per seed.
QByteArray filler(int size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    // The seed is scrambled before the generator runs, so neighbouring seeds give unrelated bytes.
    quint32 x = seed * 2654435761u + 12345u;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // Takes higher bits of the state, whose lowest bits would repeat quickly.
        bytes[i] = static_cast<char>((x >> 16) & 0x7F); // keyboard parameters are 7-bit values
    }
    return bytes;
}

QByteArray name12(const QString &text)
{
    // Latin-1, padded with spaces or cut to exactly 12 bytes, e.g. "Groove 03" gets three trailing
    // spaces.
    return text.toLatin1().leftJustified(12, ' ', true);
}

// A rhythm as the keyboard stores it: "AC07", its total size, a name, then pattern data.
QByteArray rhythm(int index)
{
    QByteArray bytes("AC07");
    // Sizes run from 640 to 864 in steps of 32, e.g. index 3 gives 736.
    const int size = 640 + 32 * (index % 8);
    FileBytes::appendLE32(bytes, size);
    bytes.append(name12(QStringLiteral("Groove %1").arg(index + 1, 2, 10, QLatin1Char('0'))));
    // Tag, size and name take 20 bytes, so index 0 gets 620 filler bytes. The total then matches
    // the declared size, the Plain rhythm layout.
    bytes.append(filler(size - bytes.size(), 30u * 1000u + static_cast<quint32>(index)));
    return bytes;
}

// A short keyboard song: the song header with its name and seventeen tracks, track 1 holding notes.
QByteArray song(int index)
{
    QByteArray header;
    header.append("\x03\x04\x00\x01", 4);
    header.append('\x05');
    header.append(name12(QStringLiteral("Song %1").arg(index + 1)));
    header.append("\x06\x11\x09\x00\x0A\x03\x0B\x03\x0C\x00\x0F\x00\x00\x10\x00\x00", 16);
    QByteArray bytes("CMFF");
    // The header's length follows the tag, so a reader can skip to the first track.
    FileBytes::appendLE32(bytes, header.size());
    bytes.append(header);
    for (int track = 0; track < 17; ++track) {
        QByteArray events;
        if (track == 1) {
            // Track 1 holds between 8 and 12 notes, depending on the index.
            for (int n = 0; n < 8 + index % 5; ++n) {
                events.append(static_cast<char>(n ? 96 : 0)); // delta: a quarter note at 96 ticks
                // Pitches cycle through the twelve semitones from 60 in steps of two, shifted by
                // the index.
                events.append(static_cast<char>(60 + (n * 2 + index) % 12));
                events.append("\x64\x40\x3F", 3);
            }
        }
        // Every track, empty ones included, ends with the same closing bytes.
        events.append("\x00\x80\x01", 3);
        bytes.append("TRAK");
        FileBytes::appendLE32(bytes, 0);
        // The second size field gives the event bytes that follow.
        FileBytes::appendLE32(bytes, events.size());
        bytes.append(events);
    }
    return bytes;
}

int groupSize(const data::DataCategory *group)
{
    const int n = MemberRecords::groupSize(group);
    // Falls back to four members when MemberRecords knows no size for the group.
    return n > 0 ? n : 4;
}
}

QByteArray SampleDataFiles::areaPayload(const data::DataCategory *category, int index)
{
    if (!category)
        return QByteArray();
    // The seed is the category number times 1000 plus the index, e.g. category 35, index 2 gives
    // 35002. It stays distinct per category for indexes below 1000.
    const quint32 seed = static_cast<quint32>(category->number()) * 1000u + static_cast<quint32>(index);
    if (category == data::RhythmDataCategory::instance())
        return rhythm(index);
    if (category == data::SongDataCategory::instance())
        return song(index);
    if (category == data::ToneDataCategory::instance()) {
        // Tones are 400 to 449 bytes long.
        QByteArray tone = filler(400 + index % 50, seed);
        tone[4] = static_cast<char>(tone.at(4) & ~0x3C); // tone kind 0: every model plays it
        return tone;
    }
    if (category == data::SequencerDataCategory::instance()) {
        const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
        // Uses the profile's empty-area data when it has some; otherwise 817 filler bytes.
        QByteArray sequence = profile ? profile->emptyAreaData(33, index) : QByteArray();
        return sequence.isEmpty() ? filler(817, seed) : sequence;
    }
    // Group categories hold member areas of their member category.
    if (MemberRecords::isGroupCategory(category))
        return areaPayload(MemberRecords::memberCategory(category), index);
    switch (category->number()) {
    // Phrase sizes step by 37 bytes over 20 indexes, e.g. index 21 gives 937.
    case 35: return filler(900 + 37 * (index % 20), seed);  // a phrase
    case 37: return song(index + 100);                      // recorder songs are songs too
    case 38: return song(index + 200);
    case 45: return filler(288 + index % 3, seed);          // one registration
    case 39: return filler(43 + 12 * (index % 10), seed);   // a music preset
    // Other categories get 256 to 319 bytes.
    default: return filler(256 + index % 64, seed);
    }
}

QByteArray SampleDataFiles::filePayload(const data::DataCategory *category, int index)
{
    if (!category)
        return QByteArray();
    if (category == data::AllDataCategory::instance()) {
        const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
        QByteArray all;
        int area = 0;
        // One filler block per backup area, in the profile's order. Without a profile the payload
        // is empty.
        for (int size : profile ? profile->backupAreaSizes() : QList<int>())
            all.append(filler(size, 31000u + static_cast<quint32>(area++ + index)));
        return all;
    }
    if (MemberRecords::isGroupCategory(category)) {
        const int n = groupSize(category);
        const data::DataCategory *member = MemberRecords::memberCategory(category);
        QByteArray records;
        for (int i = 0; i < n; ++i) {
            // An empty member area is part of real banks: its record has length 0.
            const bool empty = n > 2 && i == n - 2;
            // Member indexes continue across groups, so group 1 of four uses indexes 4 to 7 and no
            // two groups share member data.
            const QByteArray memberData = empty ? QByteArray() : areaPayload(member, index * n + i);
            records.append(MemberRecords::recordFor(category, memberData));
        }
        return records;
    }
    return areaPayload(category, index);
}

QByteArray SampleDataFiles::fileBytes(const data::DataCategory *category, int index)
{
    if (!category)
        return QByteArray();
    // A category without a file class gives empty bytes.
    QSharedPointer<AbstractFile> file = category->createFile();
    if (!file)
        return QByteArray();
    file->setData(filePayload(category, index));
    QByteArray bytes;
    // A payload the file class will not serialise also gives empty bytes.
    if (file->serialise(bytes) != FileResult::Success)
        return QByteArray();
    return bytes;
}

QString SampleDataFiles::fileName(const data::DataCategory *category, int index)
{
    const QString model = data::KeyboardInfo::modelNameForFiles(data::KeyboardInfo::currentModelName());
    const QString number = QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
    QString stem;
    if (category->fileNameHasModel()) {
        stem = model + QLatin1Char('_') + category->fileNameInfix() + QLatin1Char('_') + number;
    } else if (category->number() == 37) {
        stem = model + QStringLiteral("_MltRec_") + number;
    } else {
        // All other categories get a readable sample name rather than the keyboard's naming.
        stem = QStringLiteral("Sample ") + category->displayName() + QLatin1Char(' ') + number;
    }
    return stem + category->fileExtension();
}

QString SampleDataFiles::write(const data::DataCategory *category, int index, const QDir &directory)
{
    if (!category)
        return QString();
    QSharedPointer<AbstractFile> file = category->createFile();
    if (!file)
        return QString();
    file->setData(filePayload(category, index));
    const QString path = directory.absoluteFilePath(fileName(category, index));
    // An empty string is returned on failure, so callers test for emptiness rather than for an
    // error code.
    return file->replace(path) == FileResult::Success ? path : QString();
}

QStringList SampleDataFiles::writeForCurrentProfile(const QDir &directory, int perCategory)
{
    QStringList paths;
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    if (!profile)
        return paths;
    for (const data::CategoryAreas &areas : profile->categoryAreas()) {
        // The count is capped at the areas the profile has, e.g. perCategory 3 with 2 areas writes
        // 2 files.
        for (int i = 0; i < qMin(perCategory, areas.count); ++i) {
            const QString path = write(areas.category, i, directory);
            // Failed writes are skipped silently, so fewer paths than requested may come back.
            if (!path.isEmpty())
                paths << path;
        }
    }
    return paths;
}

}
