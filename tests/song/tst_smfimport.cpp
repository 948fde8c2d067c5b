// Standard MIDI File conversion on hand-made files: event mapping, channel spreading, timing, errors.
#include "song/ConversionResult.h"
#include "song/SmfImporter.h"
#include "song/SongBuilder.h"
#include "song/SongConverter.h"
#include "song/SongEventSink.h"

#include "song_helper.h"

#include <QTemporaryDir>
#include <thread>
#include <QtTest>

using namespace qel::vkpr::song;
using namespace songtest;

namespace {

// Converts a standard MIDI file; the song name field comes from name, as songName checks.
SongConverter::Output convert(const QByteArray &file, const QString &name = QStringLiteral("test.mid"))
{
    return SongConverter::convertBytes(file, SongConverter::Kind::StandardMidiFile, name);
}

// Writes the microseconds as six hex digits, then as bytes: 500000 is 07A120, giving the 3-byte
// data 07 A1 20.
QByteArray tempo(uint32_t delta, uint32_t us)
{
    return meta(delta, 0x51, QByteArray::fromHex(QByteArray::number(us, 16).rightJustified(6, '0')));
}

} // namespace

class TestSmfImport : public QObject
{
    Q_OBJECT

private slots:
    void mapping_data();
    void mapping();
    void formatZeroSpreadsByChannel();
    void runningStatusIsWrittenOut();
    void onlyTheFirstEighteenTracks();
    void timeScalingCarriesRemainders_data();
    void timeScalingCarriesRemainders();
    void emptyConversion();
    void songName_data();
    void songName();
    void results_data();
    void results();
    void tooLargeIsRefusedBeforeCopying();
    void abortEndsAtATrackBoundary();
    void fullSongGivesMinusThree();
    void concurrentCallersDoNotMix();
};

// Each row builds one file and converts it. It then checks where the elements of one code land and
// the time and values of the first or last such element.
void TestSmfImport::mapping_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("count");   // elements of that code in that track; none in any other
    QTest::addColumn<int>("which");   // the element whose time and values are checked: 0 first, -1 last
    QTest::addColumn<int>("time");
    QTest::addColumn<QList<int>>("values");

    // A format-0 file at 96 ticks per quarter, so times need no scaling.
    const auto one = [](const QByteArray &events) { return smf(0, 96, {events}); };
    // Channel n lands in track n + 1, so channel 0 goes to track 1. The first value, 5, is the
    // track plus 4, as in every row here.
    QTest::newRow("note on, note off → note with its length")
        << one(ev(0, {0x90, 60, 100}) + ev(96, {0x80, 60, 0})) << 1 << 60 << 1 << 0 << 0
        << QList<int>{5, 0, 100, 96, 0, 0xFFFF, 254};
    // Channel 3 goes to track 4. The zero-velocity note on at tick 30 ends the note started at 10,
    // giving length 20.
    QTest::newRow("note on velocity 0 ends the note")
        << one(ev(10, {0x93, 61, 20}) + ev(20, {0x93, 61, 0})) << 4 << 61 << 1 << 0 << 10
        << QList<int>{8, 0, 20, 20};
    QTest::newRow("controller 7 on channel 3 → 145 part 7")
        << one(ev(5, {0xB2, 7, 90})) << 3 << 145 << 1 << 0 << 5 << QList<int>{7, 90};
    // 60,000,000 / 500,000 = 120 beats per minute.
    QTest::newRow("tempo 500000 → 120") << one(tempo(0, 500000)) << 0 << 131 << 1 << 0 << 0 << QList<int>{120, 0};
    // 1 µs would give 60,000,000; it is held at 511, the largest 9-bit value.
    QTest::newRow("tempo 1 µs stays in 9 bits") << one(tempo(0, 1)) << 0 << 131 << 1 << 0 << 0 << QList<int>{511, 0};
    QTest::newRow("tempo 0 µs is skipped") << one(tempo(0, 0)) << 0 << 131 << 0 << 0 << 0 << QList<int>{};
    QTest::newRow("six eighths → 8 and 6")
        << one(meta(0, 0x58, QByteArray::fromHex("06031808"))) << 0 << 130 << 1 << 0 << 0 << QList<int>{8, 6};
    // With 480 ticks per quarter, tick 480 scales to 480 × 96 / 480 = 96.
    QTest::newRow("division 480: a quarter is 96")
        << smf(1, 480, {ev(480, {0x90, 60, 1})}) << 1 << 60 << 1 << 0 << 96 << QList<int>{5};
    // Bank MSB 1 and LSB 2 combine as 1 × 128 + 2 = 130, followed by program 5.
    QTest::newRow("bank select and program")
        << one(ev(0, {0xB0, 0, 1}) + ev(0, {0xB0, 32, 2}) + ev(0, {0xC0, 5})) << 1 << 132 << 1 << 0 << 0
        << QList<int>{5, 130, 5};
    // LSB 0x01 and MSB 0x40 give 0x40 × 128 + 1 = 8193.
    QTest::newRow("pitch bend 14 bits") << one(ev(0, {0xE1, 0x01, 0x40})) << 2 << 146 << 1 << 0 << 0
                                        << QList<int>{6, 8193};
    QTest::newRow("channel pressure") << one(ev(0, {0xD0, 0x33})) << 1 << 133 << 1 << 0 << 0 << QList<int>{5, 0x33};
    QTest::newRow("portamento 127 is on") << one(ev(0, {0xB0, 65, 127})) << 1 << 149 << 1 << 0 << 0 << QList<int>{5, 1};
    // Values of 64 and above count as on; 63 is off.
    QTest::newRow("portamento 64 is on") << one(ev(0, {0xB0, 65, 64})) << 1 << 149 << 1 << 0 << 0 << QList<int>{5, 1};
    QTest::newRow("portamento 63 is off") << one(ev(0, {0xB0, 65, 63})) << 1 << 149 << 1 << 0 << 0 << QList<int>{5, 0};
    QTest::newRow("reverb send") << one(ev(0, {0xB0, 91, 40})) << 1 << 142 << 1 << 0 << 0 << QList<int>{5, 40};
    QTest::newRow("controller 120") << one(ev(0, {0xB0, 120, 0})) << 1 << 158 << 1 << 0 << 0 << QList<int>{5};
    // Controller 2 produces no 134 element in any track.
    QTest::newRow("unmapped controller 2") << one(ev(0, {0xB0, 2, 9})) << 1 << 134 << 0 << 0 << 0 << QList<int>{};
    // Controllers 101 and 100 both at 0 select registered parameter 0,0, and data entry 12 becomes
    // a 147 element.
    QTest::newRow("bend range by data entry")
        << one(ev(0, {0xB0, 101, 0}) + ev(0, {0xB0, 100, 0}) + ev(0, {0xB0, 6, 12})) << 1 << 147 << 1 << 0 << 0
        << QList<int>{5, 12};
    // Data entry MSB and then LSB each produce an element; the last one carries 0x50 × 128 + 0x10
    // = 10256.
    QTest::newRow("fine tuning takes both data bytes")
        << one(ev(0, {0xB0, 101, 0}) + ev(0, {0xB0, 100, 1}) + ev(0, {0xB0, 6, 0x50}) + ev(0, {0xB0, 38, 0x10}))
        << 1 << 141 << 2 << -1 << 0 << QList<int>{5, (0x50 << 7) | 0x10};
    // Data increment (controller 96) raises the 64 set just before to 65.
    QTest::newRow("coarse tuning increment")
        << one(ev(0, {0xB0, 101, 0}) + ev(0, {0xB0, 100, 2}) + ev(0, {0xB0, 6, 64}) + ev(0, {0xB0, 96, 0}))
        << 1 << 140 << 2 << -1 << 0 << QList<int>{5, 65};
    QTest::newRow("modulation depth range") << one(ev(0, {0xB0, 101, 0}) + ev(0, {0xB0, 100, 5}) + ev(0, {0xB0, 6, 3}))
                                            << 1 << 169 << 1 << 0 << 0 << QList<int>{5, 3};
    // Selecting a non-registered parameter through 99 and 98 keeps the later data entry from
    // acting on the registered one.
    QTest::newRow("unregistered data entry is ignored")
        << one(ev(0, {0xB0, 101, 0}) + ev(0, {0xB0, 100, 0}) + ev(0, {0xB0, 99, 0}) + ev(0, {0xB0, 98, 0})
               + ev(0, {0xB0, 6, 12}))
        << 1 << 147 << 0 << 0 << 0 << QList<int>{};
    // Controller 121 at tick 10 emits a reset only for controllers that were set, here controller
    // 1 back to 0.
    QTest::newRow("reset all controllers resets what changed")
        << one(ev(0, {0xB0, 1, 64}) + ev(10, {0xB0, 121, 0})) << 1 << 134 << 2 << -1 << 10 << QList<int>{5, 0};
    QTest::newRow("reset all controllers leaves unchanged ones")
        << one(ev(0, {0xB0, 1, 64}) + ev(10, {0xB0, 121, 0})) << 1 << 136 << 0 << 0 << 0 << QList<int>{};
    // The bend is set to 0, and the reset then emits the centre, 8192.
    QTest::newRow("reset all controllers centres the bend")
        << one(ev(0, {0xE0, 0, 0}) + ev(10, {0xB0, 121, 0})) << 1 << 146 << 2 << -1 << 10 << QList<int>{5, 8192};
    // Controller 123 at tick 48 ends note 60 with length 48, so the note off at 96 finds nothing
    // left to end.
    QTest::newRow("all notes off ends sounding notes")
        << one(ev(0, {0x90, 60, 100}) + ev(48, {0xB0, 123, 0}) + ev(48, {0x80, 60, 0})) << 1 << 60 << 1 << 0 << 0
        << QList<int>{5, 0, 100, 48};
    // Five note ons of key 60 fall at 0, 10, 20, 30 and 40; the fifth ends the first at 40.
    QTest::newRow("a fifth pending note ends the first")
        << one(ev(0, {0x90, 60, 100}) + ev(10, {0x90, 60, 100}) + ev(10, {0x90, 60, 100}) + ev(10, {0x90, 60, 100})
               + ev(10, {0x90, 60, 100}) + endOfTrack(60))
        << 1 << 60 << 5 << 0 << 0 << QList<int>{5, 0, 100, 40};
    // A note that is never turned off lasts until the track end at 77.
    QTest::newRow("notes still sounding end with the song")
        << one(ev(0, {0x90, 60, 100}) + endOfTrack(77)) << 1 << 60 << 1 << 0 << 0 << QList<int>{5, 0, 100, 77};
    // Controller 88 value 5 becomes the low seven bits under velocity 100: 100 × 128 + 5 = 12805,
    // with the second value set to 1.
    QTest::newRow("velocity prefix makes a 14-bit velocity")
        << one(ev(0, {0xB0, 88, 5}) + ev(0, {0x90, 60, 100}) + ev(0, {0x90, 62, 100})) << 1 << 60 << 1 << 0 << 0
        << QList<int>{5, 1, (100 << 7) | 5};
    // The following note has its plain velocity again.
    QTest::newRow("velocity prefix is for one note only")
        << one(ev(0, {0xB0, 88, 5}) + ev(0, {0x90, 60, 100}) + ev(0, {0x90, 62, 100})) << 1 << 62 << 1 << 0 << 0
        << QList<int>{5, 0, 100};
    QTest::newRow("general MIDI on → 165")
        << one(sysex(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7})) << 0 << 165 << 1 << 0 << 0 << QList<int>{0};
    QTest::newRow("general MIDI 2 on → 167")
        << one(sysex(0, {0x7E, 0x10, 0x09, 0x03, 0xF7})) << 0 << 167 << 1 << 0 << 0 << QList<int>{0};
    QTest::newRow("GS reset → 168")
        << one(sysex(3, {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})) << 0 << 168 << 1 << 0 << 3
        << QList<int>{0};
    QTest::newRow("master volume → 170")
        << one(sysex(0, {0x7F, 0x7F, 0x04, 0x01, 0x00, 0x64, 0xF7})) << 0 << 170 << 1 << 0 << 0
        << QList<int>{100 << 7};
    QTest::newRow("master coarse tuning → 173")
        << one(sysex(0, {0x7F, 0x7F, 0x04, 0x04, 0x00, 0x42, 0xF7})) << 0 << 173 << 1 << 0 << 0 << QList<int>{0x42};
    QTest::newRow("reverb time → 204")
        << one(sysex(0, {0x7F, 0x7F, 0x04, 0x05, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x50, 0xF7})) << 0 << 204 << 1
        << 0 << 0 << QList<int>{0x50, 0};
    QTest::newRow("chorus parameter 2 → 211")
        << one(sysex(0, {0x7F, 0x7F, 0x04, 0x05, 0x01, 0x01, 0x01, 0x01, 0x02, 0x02, 0x40, 0xF7})) << 0 << 211 << 1
        << 0 << 0 << QList<int>{0x40, 0};
    // These are the master volume bytes with a different first byte after F0, and no 170 element
    // results.
    QTest::newRow("a maker's own message is not turned into elements")
        << one(sysex(0, {0x7D, 0x7F, 0x04, 0x01, 0x00, 0x64, 0xF7})) << 0 << 170 << 0 << 0 << 0 << QList<int>{};
}

void TestSmfImport::mapping()
{
    QFETCH(QByteArray, file);
    QFETCH(int, track);
    QFETCH(int, code);
    QFETCH(int, count);
    QFETCH(int, which);
    QFETCH(int, time);
    QFETCH(QList<int>, values);

    const SongConverter::Output out = convert(file);
    QCOMPARE(out.result, 0);
    QVERIFY(out.reason.isEmpty());
    // Fails the test if the converted song does not read.
    readSong(out.song);
    // The count must match in the named track and be zero in the other sixteen, so a misrouted
    // element fails here.
    for (int t = 0; t < 17; ++t)
        QCOMPARE(int(elements(out.song, t, code).size()), t == track ? count : 0);
    if (count == 0)
        return;
    const auto found = elements(out.song, track, code);
    // which 0 takes the first element; any other value takes the last.
    const Element &e = which == 0 ? found.front() : found.back();
    QCOMPARE(int(e.time), time);
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(e.args[i], values[i]);
}

// One format-0 track with channels 0, 1 and 15 twice: the notes go to tracks 1, 2 and 16, while
// tempo and the system exclusive stay in track 0.
void TestSmfImport::formatZeroSpreadsByChannel()
{
    const QByteArray file = smf(0, 96, {ev(0, {0x90, 60, 100}) + ev(0, {0x91, 61, 100}) + ev(0, {0x9F, 62, 100})
                                        + ev(0, {0x9F, 63, 100}) + tempo(0, 600000)
                                        + sysex(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7}) + ev(96, {0x80, 60, 0})});
    const SongConverter::Output out = convert(file);
    QCOMPARE(out.result, 0);
    std::vector<int> expected(17, 0);
    expected[1] = 1;
    expected[2] = 1;
    expected[16] = 2;
    QCOMPARE(noteCounts(out.song), expected);
    QCOMPARE(elements(out.song, 0, 131).size(), size_t(1));
    QCOMPARE(elements(out.song, 0, 165).size(), size_t(1));
    // Track 16's part is 20, its number plus 4.
    QCOMPARE(elements(out.song, 16, 292).front().args[0], 20);
}

void TestSmfImport::runningStatusIsWrittenOut()
{
    // The second and third notes and the second program change use running status.
    const QByteArray file = smf(0, 96, {ev(0, {0x90, 60, 100}) + ev(0, {62, 100}) + ev(1, {64, 100})
                                        + ev(0, {0xC1, 3}) + ev(0, {4})});
    // Drives builder, sink and importer directly so the per-channel tracks can be read. The
    // builder writes the song into buf, which must stay alive until finish.
    std::vector<uint8_t> buf(SongConverter::BufferSize);
    SongBuilder builder(buf.data(), int(buf.size()));
    SongEventSink sink(builder);
    SmfImporter importer(builder, sink);
    std::atomic<bool> abort{false};
    QCOMPARE(importer.run(reinterpret_cast<const uint8_t *>(file.constData()), file.size(), abort), 0);
    const auto &ch1 = importer.channelTrack(1);
    // Channel 0's track writes the status 90 before every note. Its deltas are measured within
    // that track: 0, 0, 1.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(ch1.data()), int(ch1.size())),
             QByteArray::fromHex("00903C64 00903E64 01904064 00FF2F00"));
    const auto &ch2 = importer.channelTrack(2);
    // Both channel-1 events fall at tick 1, so that track opens with delta 1; each track closes
    // with FF 2F 00.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(ch2.data()), int(ch2.size())),
             QByteArray::fromHex("01C103 00C104 00FF2F00"));
    // finish returns the song length, which bounds how much of buf is read.
    const QByteArray song(reinterpret_cast<const char *>(buf.data()), builder.finish());
    QCOMPARE(noteCounts(song)[1], 3);
    QCOMPARE(elements(song, 2, 132).size(), size_t(2));
}

void TestSmfImport::onlyTheFirstEighteenTracks()
{
    QList<QByteArray> tracks;
    // Track k holds one channel-0 note on key k at tick k.
    for (int k = 0; k < 20; ++k)
        tracks << ev(uint32_t(k), {0x90, k, 100});
    const SongConverter::Output out = convert(smf(1, 96, tracks));
    QCOMPARE(out.result, 0);
    QList<int> notes;
    for (const Element &e : elements(out.song, 1, -1))
        if (e.code < 128)
            notes << e.code;
    QList<int> expected;
    for (int k = 0; k < 18; ++k)
        expected << k;
    QCOMPARE(notes, expected);
}

void TestSmfImport::timeScalingCarriesRemainders_data()
{
    QTest::addColumn<int>("division");
    QTest::newRow("480") << 480;
    QTest::newRow("7") << 7;
    QTest::newRow("1000") << 1000;
    QTest::newRow("96") << 96;
}

void TestSmfImport::timeScalingCarriesRemainders()
{
    QFETCH(int, division);
    const int steps = 1000;
    QByteArray a, b;
    // Track a has one controller event per tick from 1 to 1000; track b has one every third tick,
    // at 3, 6, … 999.
    for (int i = 1; i <= steps; ++i) {
        // Two tracks whose events interleave, so the clock advances in uneven steps.
        if (i % 3 == 0)
            b += ev(3, {0xB1, 7, i % 128});
        a += ev(1, {0xB0, 7, i % 128});
    }
    const SongConverter::Output out = convert(smf(1, division, {a, b}));
    QCOMPARE(out.result, 0);
    const auto ch1 = elements(out.song, 1, 145);
    QCOMPARE(int(ch1.size()), steps);
    for (int i = 1; i <= steps; ++i)
        QCOMPARE(qint64(ch1[size_t(i - 1)].time), qint64(i) * 96 / division);
    const auto ch2 = elements(out.song, 2, 145);
    QCOMPARE(int(ch2.size()), steps / 3);
    // 333 events, the last at tick 999.
    QCOMPARE(qint64(ch2.back().time), qint64(steps / 3 * 3) * 96 / division);
    // Every track closes at the song end.
    for (int t = 0; t < 17; ++t)
        QCOMPARE(qint64(elements(out.song, t, 128).front().time), qint64(steps) * 96 / division);
}

void TestSmfImport::emptyConversion()
{
    // Format 1 with no tracks and format 0 with one track holding only its end of track must both
    // give the empty song checked below.
    for (const QByteArray &file : {smf(1, 96, {}), smf(0, 96, {QByteArray()})}) {
        const SongConverter::Output out = convert(file);
        QCOMPARE(out.result, 0);
        const auto song = readSong(out.song);
        QCOMPARE(int(song.tracks().size()), 17);
        QList<int> codes0;
        for (const Element &e : song.tracks()[0].elements)
            codes0 << e.code;
        // Track 0 of an empty song holds these elements in this order.
        QCOMPARE(codes0, (QList<int>{129, 279, 280, 278, 275, 276, 276, 128}));
        QCOMPARE(song.tracks()[0].elements[0].raw, QByteArray("No Name     "));
        QCOMPARE(song.tracks()[0].elements[4].args, (ElementArgs{0, 64}));
        QCOMPARE(song.tracks()[0].elements[5].args, (ElementArgs{0, 1}));
        QCOMPARE(song.tracks()[0].elements[6].args, (ElementArgs{1, 0}));
        // Each channel track holds a start, a part setting of its number plus 4, and the end.
        for (int t = 1; t < 17; ++t) {
            const auto &els = song.tracks()[size_t(t)].elements;
            QCOMPARE(int(els.size()), 3);
            QCOMPARE(els[0].code, 129);
            QCOMPARE(els[1].code, 292);
            QCOMPARE(els[1].args, (ElementArgs{t + 4, 0}));
            QCOMPARE(els[2].code, 128);
        }
        QCOMPARE(out.song.left(4), QByteArray("CMFF"));
        QVERIFY(!out.nearFull);
    }
}

void TestSmfImport::songName_data()
{
    // The name field is the base name up to its first dot, cut to 12 bytes and padded with zero
    // bytes.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("three letters") << "abc.mid" << QByteArray("abc", 3) + QByteArray(9, '\0');
    // The folders are dropped before the name is cut.
    QTest::newRow("cut to 12") << "/some/dir/LongerThanTwelve.MID" << QByteArray("LongerThanTw");
    QTest::newRow("exactly 12") << "twelve_chars.mid" << QByteArray("twelve_chars");
    QTest::newRow("dot in the base name") << "a.b.mid" << QByteArray("a", 1) + QByteArray(11, '\0');
}

void TestSmfImport::songName()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, field);
    // An empty format-1 file, so only the file name changes between rows.
    const SongConverter::Output out = convert(smf(1, 96, {}), fileName);
    QCOMPARE(out.result, 0);
    QCOMPARE(out.name, field);
    QCOMPARE(readSong(out.song).name(), field);
}

void TestSmfImport::results_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("result");
    // One format-1 track holding a note, plus the end of track added by mtrk.
    const QByteArray good = smf(1, 96, {ev(0, {0x90, 60, 100})});
    QTest::newRow("valid") << good << 0;
    QTest::newRow("empty input") << QByteArray() << -1;
    QTest::newRow("no MThd") << QByteArray("RIFF") + good.mid(4) << -1;
    // 12 bytes cut into the 14-byte header.
    QTest::newRow("header only, cut") << good.left(12) << -1;
    // Format 2 is refused with −2 rather than −1.
    QTest::newRow("format 2") << smf(2, 96, {QByteArray()}) << -2;
    // The header claims two tracks, but only one chunk follows.
    QTest::newRow("header counts a missing track") << smf(1, 96, {QByteArray()}, 2) << -1;
    QTest::newRow("not MTrk") << QByteArray(good).replace("MTrk", "XTrk") << -1;
    // Dropping the last byte leaves the track chunk shorter than its length field.
    QTest::newRow("track length past the end") << good.left(good.size() - 1) << -1;
    // Offset 4 is the header chunk's length field.
    QTest::newRow("header length past the end") << QByteArray(good).replace(4, 4, QByteArray::fromHex("7FFFFFFF")) << -1;
    QTest::newRow("header length below 6") << QByteArray(good).replace(4, 4, QByteArray::fromHex("00000002")) << -1;
    QTest::newRow("division 0") << smf(1, 0, {ev(0, {0x90, 60, 100})}) << -1;
    // A division with its top bit set means frame-based timing, which is refused.
    QTest::newRow("frame-based division") << smf(1, 0xE728, {ev(0, {0x90, 60, 100})}) << -1;
    QTest::newRow("running status without a status") << smf(1, 96, {ev(0, {60, 100})}) << -1;
    QTest::newRow("note cut at the chunk end") << smf(1, 96, {ev(0, {0x90, 60})}) << -1;
    QTest::newRow("status byte as data") << smf(1, 96, {ev(0, {0x90, 0x90, 100})}) << -1;
    QTest::newRow("system exclusive longer than its chunk")
        << smf(1, 96, {vlq(0) + char(0xF0) + vlq(200) + QByteArray(10, 1)}) << -1;
    QTest::newRow("meta longer than its chunk")
        << smf(1, 96, {vlq(0) + char(0xFF) + char(0x01) + vlq(0x0FFFFFFF) + "abc"}) << -1;
    // The first 14 bytes are the header; the track ends after FF with no type byte.
    QTest::newRow("meta without its type") << good.left(14) + mtrk(QByteArray::fromHex("00FF"), false) << -1;
    // A track without an end of track still converts.
    QTest::newRow("track without an end of track") << good.left(14) + mtrk(QByteArray::fromHex("00903C64"), false) << 0;
    QTest::newRow("song longer than 2^32 ticks")
        << smf(1, 1, {ev(0x0FFFFFFF, {0x90, 1, 1}) + ev(0x0FFFFFFF, {0x90, 1, 1})}) << -1;
}

void TestSmfImport::results()
{
    QFETCH(QByteArray, file);
    QFETCH(int, result);
    const SongConverter::Output out = convert(file);
    QCOMPARE(out.result, result);
    if (result == 0) {
        QCOMPARE(int(readSong(out.song).tracks().size()), 17);
    } else {
        QVERIFY(out.song.isEmpty());
        // A refusal must give an empty song and a reason.
        QVERIFY(!out.reason.isEmpty());
    }
}

void TestSmfImport::tooLargeIsRefusedBeforeCopying()
{
    // Only a header with no tracks, so every byte appended below is trailing padding.
    QByteArray big = smf(1, 96, {});
    // Zero padding brings the file to BufferSize + 1 bytes.
    big.append(QByteArray(SongConverter::BufferSize + 1 - big.size(), '\0'));
    QCOMPARE(convert(big).result, int(ConversionResult::TooLarge));
    // Exactly the buffer's size is converted (trailing bytes after the declared tracks are ignored).
    big.chop(1);
    QCOMPARE(convert(big).result, 0);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile f(dir.filePath("big.mid"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The same over-size input through convertFile, whose reason must name the buffer size.
    QVERIFY(f.write(big + "x") == big.size() + 1);
    f.close();
    const SongConverter::Output out = SongConverter::convertFile(f.fileName());
    QCOMPARE(out.result, int(ConversionResult::TooLarge));
    QVERIFY(out.reason.contains(QString::number(SongConverter::BufferSize)));
    // A missing file gives ReadFailed.
    QCOMPARE(SongConverter::convertFile(dir.filePath("missing.mid")).result, int(ConversionResult::ReadFailed));
    // The kind follows the last suffix regardless of case, so x.mid.txt ends in txt and gets None.
    QCOMPARE(SongConverter::kindForPath("x.SMF"), SongConverter::Kind::StandardMidiFile);
    QCOMPARE(SongConverter::kindForPath("x.cm2"), SongConverter::Kind::OlderSongFile);
    QCOMPARE(SongConverter::kindForPath("x.mid.txt"), SongConverter::Kind::None);
}

void TestSmfImport::abortEndsAtATrackBoundary()
{
    const QByteArray file = smf(1, 96, {ev(0, {0x90, 60, 100})});
    std::vector<uint8_t> buf(SongConverter::BufferSize);
    SongBuilder builder(buf.data(), int(buf.size()));
    SongEventSink sink(builder);
    SmfImporter importer(builder, sink);
    // The flag is already set when run begins, and run must report Aborted.
    std::atomic<bool> abort{true};
    QCOMPARE(importer.run(reinterpret_cast<const uint8_t *>(file.constData()), file.size(), abort),
             int(ConversionResult::Aborted));
}

void TestSmfImport::fullSongGivesMinusThree()
{
    QByteArray events;
    // 200 notes, far more than fit in the 900 bytes given below.
    for (int i = 0; i < 200; ++i)
        events += ev(10, {0x90, i % 128, 100});
    const QByteArray file = smf(0, 96, {events});
    // buf is larger than capacity and prefilled with 0xEE.
    std::vector<uint8_t> buf(1000, 0xEE);
    const int capacity = 900;
    SongBuilder builder(buf.data(), capacity);
    SongEventSink sink(builder);
    SmfImporter importer(builder, sink);
    std::atomic<bool> abort{false};
    // The song does not fit, so run reports SongFull and the builder marks itself failed and near
    // full.
    QCOMPARE(importer.run(reinterpret_cast<const uint8_t *>(file.constData()), file.size(), abort),
             int(ConversionResult::SongFull));
    QVERIFY(builder.failed());
    QVERIFY(builder.nearFull());
    // The byte just past capacity is still 0xEE, so the builder wrote nothing beyond its limit.
    QCOMPARE(buf[size_t(capacity)], uint8_t(0xEE));
}

void TestSmfImport::concurrentCallersDoNotMix()
{
    // Both callers share the engine's buffers; each must still get its own song.
    QByteArray a, b;
    // 3000 notes on channel 0 against 3000 controller events on channel 5 make the two songs
    // differ.
    for (int i = 0; i < 3000; ++i) {
        a += ev(1, {0x90, i % 128, 100});
        b += ev(2, {0xB5, 7, i % 128});
    }
    const QByteArray fileA = smf(0, 96, {a}), fileB = smf(0, 96, {b});
    // Reference songs from single-threaded runs.
    const QByteArray songA = convert(fileA, "a.mid").song, songB = convert(fileB, "b.mid").song;
    QVERIFY(!songA.isEmpty() && songA != songB);
    std::atomic<int> wrong{0};
    // Converts 20 times and counts each result that differs from the reference.
    auto run = [&](const QByteArray &file, const QByteArray &song, const char *name) {
        for (int i = 0; i < 20; ++i)
            if (convert(file, name).song != song)
                ++wrong;
    };
    // std::thread copies its arguments, so each thread holds its own file and reference.
    std::thread ta(run, fileA, songA, "a.mid"), tb(run, fileB, songB, "b.mid");
    ta.join();
    tb.join();
    QCOMPARE(wrong.load(), 0);
}

QTEST_GUILESS_MAIN(TestSmfImport)
#include "tst_smfimport.moc"
