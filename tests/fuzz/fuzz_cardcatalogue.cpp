// The SD card's audio catalogue as read from the card: records that parse are written back with
// the same names, sizes and kinds, the entry operations of the views stay within the list, and a
// name the card's owner takes as a path never leads out of the card folder.
#include "fuzz_support.h"

#include "audio/CardAudioControlFile.h"
#include "audio/CardStore.h"
#include "file/FileResult.h"

#include <QDir>
#include <QFileInfo>

using namespace qel::vkpr;
using file::CardAudioControlFile;

namespace {

// A text field's bytes up to its first zero, as stored.
QByteArray field(const QByteArray &record, int at, int length)
{
    const QByteArray bytes = record.mid(at, length);
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

QString trimmedRight(QString s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    CardAudioControlFile catalogue;
    if (catalogue.parse(bytes) != file::FileResult::Success)
        return 0;
    FUZZ_CHECK(catalogue.isValid());
    const QList<CardAudioControlFile::Entry> entries = catalogue.entries();
    FUZZ_CHECK(entries.size() <= bytes.size() / CardAudioControlFile::RecordSize);

    QByteArray written;
    FUZZ_CHECK(catalogue.serialise(written) == file::FileResult::Success);
    FUZZ_CHECK(written.size() == (entries.size() + 1) * CardAudioControlFile::RecordSize);
    // Saving a catalogue read from the card keeps each entry's file name, kind and sizes byte for byte.
    for (int i = 0; i < entries.size(); ++i) {
        const QByteArray in = bytes.mid(i * CardAudioControlFile::RecordSize, CardAudioControlFile::RecordSize);
        const QByteArray out = written.mid(i * CardAudioControlFile::RecordSize, CardAudioControlFile::RecordSize);
        FUZZ_CHECK(field(in, 0, 8) == field(out, 0, 8));
        FUZZ_CHECK(field(in, 8, 3) == field(out, 8, 3));
        FUZZ_CHECK(in.mid(11, 9) == out.mid(11, 9));
        FUZZ_CHECK(field(in, 20, 12) == field(out, 20, 12).left(field(in, 20, 12).size()));
    }
    CardAudioControlFile again;
    FUZZ_CHECK(again.parse(written) == file::FileResult::Success);
    FUZZ_CHECK(again.entries().size() == entries.size());
    const CardAudioControlFile::Trailer trailer = catalogue.trailer();
    if (trailer.flag == 0)
        FUZZ_CHECK(again.trailer().flag == 0 && again.trailer().number == trailer.number);

    // The views' operations on what was read.
    for (bool playOnly : {false, true}) {
        const int count = catalogue.count(playOnly);
        FUZZ_CHECK(count >= 0 && count <= entries.size());
        for (int n = 0; n <= count; ++n) {
            const int index = catalogue.indexOf(playOnly, n);
            const CardAudioControlFile::Entry *entry = playOnly ? catalogue.playOnlyEntry(n) : catalogue.recPlayEntry(n);
            FUZZ_CHECK((n < count) == (entry != nullptr) && (n < count) == (index >= 0));
            if (entry)
                FUZZ_CHECK(entry->isPlayOnly() == playOnly && entries.at(index).fileName() == entry->fileName());
        }
    }
    if (!entries.isEmpty()) {
        const QString wanted = entries.last().displayName;
        const QString unique = catalogue.uniqueDisplayName(wanted);
        FUZZ_CHECK(unique.size() <= 12);
        for (const CardAudioControlFile::Entry &e : entries)
            FUZZ_CHECK(trimmedRight(e.displayName) != trimmedRight(unique));
    }
    // A readable entry is one plain file directly in the card folder; any other entry has no path.
    const QDir card(QStringLiteral("/card/MUSICDAT"));
    const audio::CardStore store(card);
    for (const CardAudioControlFile::Entry &e : entries) {
        const QString path = store.audioPath(e);
        FUZZ_CHECK(path.isEmpty() == !audio::CardStore::isReadable(e));
        if (!path.isEmpty())
            FUZZ_CHECK(QDir::cleanPath(path) == path && QFileInfo(path).absolutePath() == card.path()
                       && !QFileInfo(path).fileName().startsWith(QLatin1Char('.')));
    }
    const int playOnly = catalogue.count(true);
    if (playOnly > 0) {
        FUZZ_CHECK(catalogue.removePlayOnly(playOnly - 1));
        FUZZ_CHECK(catalogue.count(true) == playOnly - 1 && catalogue.entries().size() == entries.size() - 1);
    }
    return 0;
}
