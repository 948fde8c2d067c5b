// Older song files (90-byte header, "CMLF" data): settings, per-track part settings, replayed events, errors.
#include "song/SongConverter.h"

#include "song_helper.h"

#include <QtTest>

using namespace qel::vkpr::song;
using namespace songtest;

namespace {

// 32-bit value, low byte first.
QByteArray le32(uint32_t v)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out.append(char(v >> (8 * i)));
    return out;
}

struct OldTrack
{
    int number;
    QByteArray settings; // bank MSB, bank LSB, program, pan, reverb, chorus, volume
    QByteArray events;   // LSB-first deltas and explicit statuses
};

// Builds 90 zero header bytes with three little-endian values at offset 70, then "CMLF", the body
// length and the body. The body holds numerator, exponent, flags and track count, then per track
// its number, seven settings bytes, event length and events. With one track, the count sits at
// offset 101, the track number at 102 and its event length at 110, the offsets the damaged rows
// below overwrite.
QByteArray olderSong(const QList<OldTrack> &tracks, int numerator = 6, int exponent = 3, int flags = 1)
{
    QByteArray header(90, '\0');
    header.replace(70, 12, le32(0x21) + le32(0x1234) + le32(0xABCD));
    QByteArray body;
    body.append(char(numerator)).append(char(exponent)).append(char(flags)).append(char(tracks.size()));
    for (const OldTrack &t : tracks)
        body += char(t.number) + t.settings + le32(uint32_t(t.events.size())) + t.events;
    return header + "CMLF" + le32(uint32_t(body.size())) + body;
}

// Converts as an older song file under a fixed name.
SongConverter::Output convert(const QByteArray &file)
{
    return SongConverter::convertBytes(file, SongConverter::Kind::OlderSongFile, QStringLiteral("old.cmf"));
}

// Bank MSB 1, bank LSB 2, program 5, then pan, reverb 0x28, chorus 0x14 and volume 0x64.
const QByteArray settingsA = QByteArray::fromHex("0102" "05" "F6" "28" "14" "64"); // pan −10
// With deltas read low group first: note 60 on at 0 and off after 0x60 = 96; note 64 on at once
// and off after 80 01 = 0 + 1 × 128 = 128, so the track ends at 224.
const QByteArray notes = QByteArray::fromHex("00903C64" "6080 3C00" "0090 4050" "8001 8040 00");

} // namespace

class TestOlderSong : public QObject
{
    Q_OBJECT

private slots:
    void replaysTracksWithTheirSettings();
    void results_data();
    void results();
};

void TestOlderSong::replaysTracksWithTheirSettings()
{
    // Track 1 has settings and notes; track 10 has settings and no events.
    const SongConverter::Output out = convert(olderSong({{1, settingsA, notes}, {10, settingsA, QByteArray()}}));
    QCOMPARE(out.result, 0);
    const SongReader song = readSong(out.song);
    QCOMPARE(int(song.tracks().size()), 17);
    QCOMPARE(song.name(), QByteArray("No Title    ")); // older files keep the song's own name
    // The three header settings land in the song header's setting fields.
    QCOMPARE(out.song.mid(34, 1), QByteArray::fromHex("21"));
    // Only the low two bytes of 0x1234 and 0xABCD arrive, low byte first; of 0x21 only one byte
    // arrives.
    QCOMPARE(out.song.mid(36, 2), QByteArray::fromHex("3412"));
    QCOMPARE(out.song.mid(39, 2), QByteArray::fromHex("CDAB"));

    QList<int> codes0;
    for (const Element &e : song.tracks()[0].elements)
        codes0 << e.code;
    // The 130 element carries {8, 6}: exponent 3 gives 2^3 = 8, then the numerator 6.
    QCOMPARE(codes0, (QList<int>{129, 130, 165, 128}));
    QCOMPARE(song.tracks()[0].elements[1].args, (ElementArgs{8, 6}));

    const auto &t1 = song.tracks()[1].elements;
    QList<int> codes1;
    for (const Element &e : t1)
        codes1 << e.code;
    QCOMPARE(codes1, (QList<int>{129, 292, 132, 135, 142, 143, 145, 60, 64, 128}));
    // Track 1's part is 5. Bank and program give 1 × 128 + 2 and 5, pan 54 is 64 − 10, and volume
    // is 0x64 = 100.
    QCOMPARE(t1[1].args, (ElementArgs{5, 0}));
    QCOMPARE(t1[2].args, (ElementArgs{5, 1 * 128 + 2, 5}));
    QCOMPARE(t1[3].args, (ElementArgs{5, 54}));
    QCOMPARE(t1[6].args, (ElementArgs{5, 100}));
    // Times and lengths follow the trace of notes: length 96, then a note at 96 lasting 128, and
    // the end at 224.
    QCOMPARE(t1[7].args[NoteArg::Length], 96);
    QCOMPARE(t1[8].time, 96u);
    QCOMPARE(t1[8].args[NoteArg::Length], 128);
    QCOMPARE(t1[9].time, 224u);
    // A track the file does not hold stays empty; every track ends with the song.
    QCOMPARE(int(song.tracks()[2].elements.size()), 1);
    // Track 10 has no events but still gets its part setting, 14, and ends at 224 like the rest.
    QCOMPARE(song.tracks()[10].elements[1].args, (ElementArgs{14, 0}));
    QCOMPARE(song.tracks()[10].elements.back().time, 224u);
    QCOMPARE(song.tracks()[0].elements.back().time, 224u);
}

void TestOlderSong::results_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("result");
    const QByteArray good = olderSong({{1, settingsA, notes}});
    QTest::newRow("valid") << good << 0;
    // A file with no track records still converts.
    QTest::newRow("no tracks") << olderSong({}) << 0;
    QTest::newRow("no CMLF") << QByteArray(good).replace("CMLF", "CMLX") << -1;
    QTest::newRow("header only") << good.left(90) << -1;
    QTest::newRow("cut inside the data") << good.left(good.size() - 1) << -1;
    // Offset 94 is the body length field.
    QTest::newRow("data length past the end") << QByteArray(good).replace(94, 4, le32(0x7FFFFFFF)) << -1;
    // Offset 101 is the track count, set to 0x11 = 17.
    QTest::newRow("more than 16 tracks") << QByteArray(good).replace(101, 1, "\x11") << -1;
    QTest::newRow("track 0 in a record") << olderSong({{0, settingsA, notes}}) << -1;
    QTest::newRow("tracks out of order") << olderSong({{3, settingsA, {}}, {2, settingsA, {}}}) << -1;
    QTest::newRow("event length past the data")
        << QByteArray(good).replace(102 + 8, 4, le32(1000)) << -1;
    // The data byte 3C has no status before it.
    QTest::newRow("event without status") << olderSong({{1, settingsA, QByteArray::fromHex("003C64")}}) << -1;
    QTest::newRow("event cut short") << olderSong({{1, settingsA, QByteArray::fromHex("00903C")}}) << -1;
    QTest::newRow("meta other than end of track")
        << olderSong({{1, settingsA, QByteArray::fromHex("00FF5103")}}) << -1;
    // 80 has its continuation bit set, but no byte follows.
    QTest::newRow("delta runs past the events") << olderSong({{1, settingsA, QByteArray::fromHex("80")}}) << -1;
}

void TestOlderSong::results()
{
    QFETCH(QByteArray, file);
    QFETCH(int, result);
    const SongConverter::Output out = convert(file);
    QCOMPARE(out.result, result);
    // A refused file must yield an empty song.
    if (result == 0)
        QCOMPARE(int(readSong(out.song).tracks().size()), 17);
    else
        QVERIFY(out.song.isEmpty());
}

QTEST_GUILESS_MAIN(TestOlderSong)
#include "tst_oldersong.moc"
