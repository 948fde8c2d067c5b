// The card catalogue: record parsing and writing, entry operations, display names, and the
// protection of the file between saves.
#include "audio/CardAudioControlFile.h"
#include "audio/CardFileAttributes.h"
#include "audio/WaveFormat.h"
#include "file/FileResult.h"

#include "audio_helper.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;
using file::CardAudioControlFile;
using audiotest::le32;

namespace {

// One 32-byte catalogue record: the name from byte 0, the suffix from byte 8, the kind at 11, the
// data size and seconds little-endian at 12 and 16, and the display name from 20 to the end;
// unused bytes stay zero.
QByteArray entryRecord(const QByteArray &name, const QByteArray &suffix, int kind, qint32 size, qint32 seconds,
                       const QByteArray &display)
{
    QByteArray r(32, '\0');
    r.replace(0, name.size(), name);
    r.replace(8, suffix.size(), suffix);
    r[11] = char(kind);
    r.replace(12, 4, le32(size));
    r.replace(16, 4, le32(seconds));
    r.replace(20, display.size(), display);
    return r;
}

// Only the flag at byte 20 and the number at byte 21 are set, both inside what would be an entry's
// display-name field.
QByteArray trailer(int flag, int number)
{
    QByteArray r(32, '\0');
    r[20] = char(flag);
    r[21] = char(number);
    return r;
}

// An entry with the .WV7 suffix and a fixed 4-byte data size; the kind comes from the caller.
CardAudioControlFile::Entry entry(const QString &name, int kind, const QString &display)
{
    CardAudioControlFile::Entry e;
    e.name = name;
    e.suffix = QStringLiteral("WV7");
    e.kind = kind;
    e.dataSize = 4;
    e.displayName = display;
    return e;
}

}

class TestCardCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void trailerWithoutFlagReadsBackAsZero();
    void bytesAboveAsciiSurviveASave();
    void entriesByKind();
    void uniqueDisplayNames();
    void entryForConvertedFile();
    void saveProtectsAndSavesAgain();
};

void TestCardCatalogue::parse_data()
{
    // result is what parse returns (0 accepted, 3 rejected); flag 255 and number 0 are what the
    // trailer reads when the file has none.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("number");
    const QByteArray rec = entryRecord("REC00001", "WAV", 0, 176400, 1, "Take 1      ");
    const QByteArray play = entryRecord("_ABCDEF0", "WV7", 2, 88200, 0, "Loop        ");
    QTest::newRow("empty file") << QByteArray() << 0 << 0 << 255 << 0;
    QTest::newRow("trailer only") << trailer(0, 3) << 0 << 0 << 0 << 3;
    QTest::newRow("entries and trailer") << rec + play + trailer(0, 7) << 0 << 2 << 0 << 7;
    QTest::newRow("no trailer") << rec + play << 0 << 2 << 255 << 0;
    // Parsing stops at the trailer record: the 32 bytes after it are never read as an entry.
    QTest::newRow("after the trailer ignored") << play + trailer(255, 255) + QByteArray(32, 'x') << 0 << 1 << 255 << 0;
    QTest::newRow("33 bytes") << trailer(0, 0) + "x" << 3 << 0 << 255 << 0;
    QTest::newRow("kind 3") << entryRecord("_A", "WV7", 3, 0, 0, "x") + trailer(0, 0) << 3 << 0 << 255 << 0;
    // Not a trailer (so read as an entry of kind 0 with an empty name): a valid entry.
    QTest::newRow("flag 255 number 7") << trailer(255, 7) << 0 << 1 << 255 << 0;
    // Also not a trailer, so it counts as one entry and the file keeps no trailer.
    QTest::newRow("flag 0 number 100") << trailer(0, 100) << 0 << 1 << 255 << 0;
    // Read as an entry rather than a trailer, so its kind byte of 3 rejects the whole file.
    QTest::newRow("flag 255 number 7, kind 3")
        << QByteArray(trailer(255, 7)).replace(11, 1, "\x03") << 3 << 0 << 255 << 0;
}

void TestCardCatalogue::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QFETCH(int, entries);
    QFETCH(int, flag);
    QFETCH(int, number);
    CardAudioControlFile catalogue;
    QCOMPARE(catalogue.parse(bytes), result);
    // After a failed parse, the entries and the trailer are not checked.
    if (result != 0)
        return;
    QCOMPARE(catalogue.entries().size(), entries);
    QCOMPARE(catalogue.trailer().flag, flag);
    QCOMPARE(catalogue.trailer().number, number);
    QVERIFY(catalogue.isValid());
}

void TestCardCatalogue::trailerWithoutFlagReadsBackAsZero()
{
    const QByteArray play = entryRecord("_ABCDEF0", "WV7", 2, 88200, 0, "Loop        ");
    CardAudioControlFile catalogue;
    QCOMPARE(catalogue.parse(play), 0);
    QByteArray written;
    QCOMPARE(catalogue.serialise(written), 0);
    // Serialising a catalogue parsed without a trailer appends an all-zero 32-byte trailer.
    QCOMPARE(written, play + QByteArray(32, '\0'));
    CardAudioControlFile back;
    QCOMPARE(back.parse(written), 0);
    // That trailer reads back as flag 0 and number 0, and the entry keeps its padded name and its
    // size.
    QCOMPARE(back.trailer().flag, 0);
    QCOMPARE(back.trailer().number, 0);
    QCOMPARE(back.entries().size(), 1);
    QCOMPARE(back.entries().at(0).displayName, QStringLiteral("Loop        "));
    QCOMPARE(back.entries().at(0).dataSize, 88200);
}

// Found by fuzzing: names the keyboard wrote with bytes above 0x7F were read as UTF-8 and written
// back as "?", so saving the catalogue changed entries it never touched.
void TestCardCatalogue::bytesAboveAsciiSurviveASave()
{
    const QByteArray rec = entryRecord("REC\xC9\xB4" "001", "WAV", 0, 176400, 1, "\xB4\x90\x90\x8F\xD7\xCD\xD6\xD7    ");
    const QByteArray play = entryRecord("_ABCDEF0", "WV7", 2, 88200, 0, "Caf\xE9        ");
    CardAudioControlFile catalogue;
    // The bytes must come back unchanged, names above ASCII included.
    QCOMPARE(catalogue.parse(rec + play + trailer(0, 3)), 0);
    // The byte 0xE9 reads as the single character U+00E9.
    QCOMPARE(catalogue.entries().at(1).displayName.trimmed(), QStringLiteral("Caf\u00E9"));
    QByteArray written;
    QCOMPARE(catalogue.serialise(written), 0);
    QCOMPARE(written, rec + play + trailer(0, 3));
}

void TestCardCatalogue::entriesByKind()
{
    CardAudioControlFile c;
    // Kind 0 is rec-play, kinds 1 and 2 are both play-only, and the two lists interleave in
    // catalogue order.
    c.append(entry("_P0", 2, "p0"));
    c.append(entry("R0", 0, "r0"));
    c.append(entry("_P1", 1, "p1"));
    c.append(entry("R1", 0, "r1"));
    QCOMPARE(c.count(true), 2);
    QCOMPARE(c.count(false), 2);
    // indexOf maps the n-th entry of one kind to its catalogue index: play-only 1 is _P1 at 2,
    // rec-play 1 is R1 at 3, and a missing one gives −1.
    QCOMPARE(c.indexOf(true, 1), 2);
    QCOMPARE(c.indexOf(false, 1), 3);
    QCOMPARE(c.indexOf(true, 2), -1);
    QCOMPARE(c.playOnlyEntry(1)->name, QStringLiteral("_P1"));
    QCOMPARE(c.recPlayEntry(0)->name, QStringLiteral("R0"));
    QVERIFY(!c.recPlayEntry(5));
    // Replacing keeps the position; removing shifts the later entries down by one.
    QVERIFY(c.replacePlayOnly(1, entry("_P9", 2, "p9")));
    QCOMPARE(c.entries().at(2).name, QStringLiteral("_P9"));
    QVERIFY(c.removePlayOnly(0));
    QCOMPARE(c.entries().at(0).name, QStringLiteral("R0"));
    QVERIFY(!c.removePlayOnly(3));
    // Invalid entries are not written.
    c.append(entry("TOOLONGNAME", 2, "x"));
    // The 11-character name does not fit the 8-byte name field.
    QVERIFY(!c.isValid());
    QByteArray out;
    c.serialise(out);
    // Three valid entries and the trailer: 4 × 32 bytes.
    QCOMPARE(out.size(), 4 * 32);
}

void TestCardCatalogue::uniqueDisplayNames()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Concert Piano.wav"));
    audio::WaveFormat f;
    f.sampleRate = 44100;
    // Three seconds of 16-bit stereo at 44.1 kHz.
    f.dataSize = 44100 * 4 * 3;
    f.blockAlign = 4;
    CardAudioControlFile c;
    const auto first = c.entryFor(QStringLiteral("_AAAAAAA.WV7"), f, source);
    // The source's base name, cut to 12 characters.
    QCOMPARE(first.displayName, QStringLiteral("Concert Pian"));
    c.append(first);
    const auto second = c.entryFor(QStringLiteral("_BBBBBBB.WV7"), f, source);
    // A duplicate gets a counter, and the base is cut so the total stays 12: "Concert P" (9) plus
    // "(2)" (3).
    QCOMPARE(second.displayName, QStringLiteral("Concert P(2)"));
    c.append(second);
    QCOMPARE(c.entryFor(QStringLiteral("_C.WV7"), f, source).displayName, QStringLiteral("Concert P(3)"));
    // Short names are padded; names compare without the padding.
    c.append(entry("_D", 2, "Bass"));
    QCOMPARE(c.uniqueDisplayName(QStringLiteral("Bass   ")), QStringLiteral("Bass(2)"));
    // The non-ASCII letter and the tab each become "_", and the result is padded to 12.
    QCOMPARE(c.entryFor(QStringLiteral("_E.WV7"), f, dir.filePath(QStringLiteral("Dr\u00fcms\t.wav"))).displayName,
             QStringLiteral("Dr_ms_      "));
}

void TestCardCatalogue::entryForConvertedFile()
{
    audio::WaveFormat f;
    f.sampleRate = 44100;
    f.blockAlign = 4;
    // 90 s of 16-bit stereo plus 8 bytes; seconds = dataSize / (rate × blockAlign), which drops
    // the part below a second.
    f.dataSize = 44100 * 4 * 90 + 8;
    CardAudioControlFile c;
    const auto e = c.entryFor(QStringLiteral("_1A2B3C4.WV7"), f, QStringLiteral("/x/Loop.wav"));
    QCOMPARE(e.name, QStringLiteral("_1A2B3C4"));
    QCOMPARE(e.suffix, QStringLiteral("WV7"));
    QCOMPARE(e.kind, int(CardAudioControlFile::PlayOnly44100));
    QCOMPARE(e.seconds, 90);
    QCOMPARE(e.dataSize, qint32(f.dataSize));
    f.sampleRate = 42819;
    // The kind follows the sample rate.
    QCOMPARE(c.entryFor(QStringLiteral("_X.WV7"), f, QStringLiteral("a.wav")).kind, int(CardAudioControlFile::PlayOnly42819));
}

void TestCardCatalogue::saveProtectsAndSavesAgain()
{
    QTemporaryDir dir;
    CardAudioControlFile c{QDir(dir.path())};
    c.append(entry("_P0", 2, "p0"));
    QCOMPARE(c.save(), 0);
    // Saving leaves the file read-only; the second save must get past that and leave it read-only
    // again.
    QVERIFY(audio::CardFileAttributes::read(c.path()).readOnly);
    c.append(entry("_P1", 2, "p1"));
    QCOMPARE(c.save(), 0);
    QVERIFY(audio::CardFileAttributes::read(c.path()).readOnly);
    CardAudioControlFile back{QDir(dir.path())};
    QCOMPARE(back.load(), 0);
    QCOMPARE(back.count(true), 2);
}

QTEST_GUILESS_MAIN(TestCardCatalogue)
#include "tst_cardcatalogue.moc"
