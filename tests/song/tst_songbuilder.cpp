// Song layout: the empty song, delta times, element codes, bit-field payloads, capacity.
#include "song/ElementCatalogue.h"
#include "song/SongBuilder.h"
#include "song/SongReader.h"
#include "song/VarLen.h"

#include <QtTest>

#include <vector>

using namespace qel::vkpr::song;

// Registering ElementArgs as a metatype lets it serve as a data-table column and be fetched by
// QFETCH in the payloads test.
Q_DECLARE_METATYPE(qel::vkpr::song::ElementArgs)

namespace QTest {
// QCOMPARE uses this to print the first seven arguments, space-separated, when ElementArgs values
// differ, so ElementArgs must hold at least seven entries; QtTest takes ownership of the qstrdup
// copy.
template <> char *toString(const ElementArgs &a)
{
    QByteArray s;
    for (int i = 0; i < 7; ++i)
        s += QByteArray::number(a[i]) + ' ';
    return qstrdup(s.constData());
}
}

class TestSongBuilder : public QObject
{
    Q_OBJECT

private slots:
    void emptySongIsTheTemplate();
    void deltaTimes_data();
    void deltaTimes();
    void fileDeltaWithFourContinuationBytesReadsAsZero();
    void payloads_data();
    void payloads();
    void noteRewriteKeepsSize();
    void capacityRefusesAndStillFinishes();
    void nearFullFlag();
};

static QByteArray fromHex(const char *hex) { return QByteArray::fromHex(hex); }

void TestSongBuilder::emptySongIsTheTemplate()
{
    // Filling the buffer with 0xEE shows that finish writes every byte of the result. The 296
    // bytes are 4 + 4 + 33 for CMFF, its length and the header, plus 17 tracks of 15 bytes each:
    // TRAK, two 32-bit words and the three-byte end of track.
    std::vector<uint8_t> buf(1000, 0xEE);
    SongBuilder b(buf.data(), int(buf.size()));
    QCOMPARE(b.finish(), 296);
    QByteArray expected = "CMFF" + fromHex("21000000") + fromHex("03040001") + "\x05No Title    "
        + fromHex("0611 0900 0A03 0B03 0C00 0F0000 100000");
    for (int t = 0; t < 17; ++t)
        expected += "TRAK" + fromHex("00000000 03000000 008001");
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(buf.data()), 296), expected);
    SongReader r;
    QVERIFY(r.read(expected));
    QVERIFY(r.dump().startsWith("name \"No Title    \" tracks 17\n0 0 128\n1 0 128\n"));
    // One byte short of the full template must be refused and must leave an error message.
    QVERIFY(!r.read(expected.left(295)));
    QVERIFY(!r.error().isEmpty());
}

// Each row is an LSB-first encoding: 7-bit groups, low group first, with 0x80 set on every byte
// but the last. For example, 128 gives a low group of 0 with continuation (80), then 1 (01).
// 0xFFFFFFFF needs five bytes, and the last one, 0F, holds the top four bits.
void TestSongBuilder::deltaTimes_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("0") << 0u << fromHex("00");
    QTest::newRow("127") << 127u << fromHex("7F");
    QTest::newRow("128") << 128u << fromHex("8001");
    QTest::newRow("3FFF") << 0x3FFFu << fromHex("FF7F");
    QTest::newRow("4000") << 0x4000u << fromHex("808001");
    QTest::newRow("0FFFFFFF") << 0x0FFFFFFFu << fromHex("FFFFFF7F");
    QTest::newRow("10000000") << 0x10000000u << fromHex("8080808001");
    QTest::newRow("FFFFFFFF") << 0xFFFFFFFFu << fromHex("FFFFFFFF0F");
}

void TestSongBuilder::deltaTimes()
{
    QFETCH(quint32, value);
    QFETCH(QByteArray, bytes);
    uint8_t out[5] = {};
    const int n = VarLen::writeLsbFirst(out, value);
    QCOMPARE(n, VarLen::size(value));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(out), n), bytes);
    int pos = 0;
    uint32_t back = 0;
    QVERIFY(VarLen::readLsbFirst(out, n, pos, back));
    QCOMPARE(back, value);
    QCOMPARE(pos, n);
    // Cut short, it must not read past its end.
    pos = 0;
    // A single-byte encoding has no shorter prefix, so the truncation check only applies when n >
    // 1.
    QVERIFY(n == 1 || !VarLen::readLsbFirst(out, n - 1, pos, back));
}

void TestSongBuilder::fileDeltaWithFourContinuationBytesReadsAsZero()
{
    // Four bytes that all carry the continuation bit make the MSB-first reader stop after them
    // with value 0 and pos 4, leaving the fifth byte unread.
    const uint8_t d[] = {0x81, 0x80, 0x80, 0x80, 0x05};
    int pos = 0;
    uint32_t v = 99;
    QVERIFY(VarLen::readMsbFirst(d, 5, pos, v));
    QCOMPARE(v, 0u);
    QCOMPARE(pos, 4);
    // 81 00 reads MSB-first as (1 << 7) | 0 = 128. The one-byte prefix ends on a continuation bit,
    // so it must fail.
    const uint8_t e[] = {0x81, 0x00};
    pos = 0;
    QVERIFY(VarLen::readMsbFirst(e, 2, pos, v));
    QCOMPARE(v, 128u);
    pos = 0;
    QVERIFY(!VarLen::readMsbFirst(e, 1, pos, v));
}

void TestSongBuilder::payloads_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<ElementArgs>("args");
    QTest::addColumn<QByteArray>("element"); // delta 0, code, payload
    QTest::addColumn<ElementArgs>("readBack");

    // A readBack whose first entry is -1 means that the arguments must read back unchanged.
    const ElementArgs same{-1};
    QTest::newRow("end of track") << 128 << ElementArgs{} << fromHex("008001") << same;
    // 120 in 9 bits followed by 0 in 7 bits packs to 120 << 7 = 0x3C00, which gives the bytes 3C
    // 00 after the two-byte code 83 01.
    QTest::newRow("tempo 9+7") << 131 << ElementArgs{120, 0} << fromHex("0083013C00") << same;
    QTest::newRow("switch 8+1") << 149 << ElementArgs{5, 1} << fromHex("0095010580") << same;
    QTest::newRow("program 8+16+8") << 132 << ElementArgs{5, 130, 7} << fromHex("0084010500" "8207") << same;
    // 0x2000 in a 14-bit field, left-aligned in 16 bits, is 0x2000 << 2 = 0x8000, which gives 80
    // 00.
    QTest::newRow("fine tune 8+14") << 141 << ElementArgs{5, 0x2000} << fromHex("008D01058000") << same;
    // The 7-bit field sits in the high bits of its byte: 5 << 1 = 0A.
    QTest::newRow("8*4+7") << 174 << ElementArgs{1, 2, 3, 4, 5} << fromHex("00AE01010203040A") << same;
    // Codes of 128 and above are written LSB-first. 292 = 0x124 gives 0x24 | 0x80 = A4, then 02.
    QTest::newRow("part 292") << 292 << ElementArgs{7, 0} << fromHex("00A4020700") << same;
    // 200 keeps its low 7 bits, 200 - 128 = 72, and 72 << 1 = 0x90, so the value reads back as 72.
    QTest::newRow("masked to 7 bits") << 145 << ElementArgs{5, 200} << fromHex("0091010590") << ElementArgs{5, 72};
    // 300 encodes as AC 02 with no payload bytes, so no arguments come back.
    QTest::newRow("no payload above 296") << 300 << ElementArgs{1, 2} << fromHex("00AC02") << ElementArgs{};
    QTest::newRow("note pending")
        << 60 << ElementArgs{5, 0, 100, 0x7FFF, 0, 0xFFFF, 254} << fromHex("003C4564FFFFFE") << same;
    QTest::newRow("note short")
        << 60 << ElementArgs{5, 0, 100, 10, 0, 0xFFFF, 255} << fromHex("003C05640A") << same;
    QTest::newRow("note wide velocity")
        << 60 << ElementArgs{5, 1, (100 << 7) | 3, 10, 0, 0xFFFF, 255} << fromHex("003C05E4060A") << same;
    QTest::newRow("note with both extras")
        << 1 << ElementArgs{5, 0, 1, 1, 1, 3, 2} << fromHex("0001C50101800602") << same;
}

void TestSongBuilder::payloads()
{
    QFETCH(int, code);
    QFETCH(ElementArgs, args);
    QFETCH(QByteArray, element);
    QFETCH(ElementArgs, readBack);

    std::vector<uint8_t> buf(1000);
    SongBuilder b(buf.data(), int(buf.size()));
    QVERIFY(b.beginTrack(0));
    // After beginTrack, the projected size counts the open track's 12-byte header but not its
    // 3-byte end of track, so it is 296 - 15 + 12 = 293.
    const int before = b.projectedSize();
    // Code 128 is never added here, because finish writes the end of track itself.
    if (code < 128)
        QVERIFY(b.addNote(0, code, args) > 0);
    else if (code != 128)
        QVERIFY(b.addElement(0, code, args));
    const int size = b.finish();
    const QByteArray song(reinterpret_cast<const char *>(buf.data()), size);
    // Track 0's data: the element under test, then the closing 00 80 01 (or only that).
    const QByteArray data = song.mid(41 + 12, size - 41 - 12 - 16 * 15);
    QCOMPARE(data, code == 128 ? element : element + fromHex("008001"));
    QCOMPARE(before, 296 - 15 + 12);

    SongReader r;
    QVERIFY2(r.read(song), qPrintable(r.error()));
    QCOMPARE(int(r.tracks().size()), 17);
    QCOMPARE(r.tracks()[0].elements.front().code, code);
    QCOMPARE(r.tracks()[0].elements.front().args, readBack[0] == -1 ? args : readBack);
}

void TestSongBuilder::noteRewriteKeepsSize()
{
    std::vector<uint8_t> buf(1000);
    SongBuilder b(buf.data(), int(buf.size()));
    QVERIFY(b.beginTrack(3));
    ElementArgs a{7, 0, 90, 0x7FFF, 0, 0xFFFF, 254};
    const int at = b.addNote(10, 64, a);
    QVERIFY(at > 0);
    QVERIFY(b.addElement(20, 145, {7, 100}));
    // Because the rewrite keeps the 15-bit form, the note's byte count stays the same, so the
    // following element's delta still lands it at time 20.
    a[NoteArg::Length] = 5; // short, but still written in the 15-bit form
    b.rewriteNote(at, 64, a);
    const QByteArray song(reinterpret_cast<const char *>(buf.data()), b.finish());
    SongReader r;
    QVERIFY2(r.read(song), qPrintable(r.error()));
    const auto &els = r.tracks()[3].elements;
    QCOMPARE(els.size(), size_t(3));
    QCOMPARE(els[0].code, 64);
    QCOMPARE(els[0].time, 10u);
    QCOMPARE(els[0].args, a);
    QCOMPARE(els[1].code, 145);
    QCOMPARE(els[1].time, 20u);
    QCOMPARE(els[2].code, 128);
}

void TestSongBuilder::capacityRefusesAndStillFinishes()
{
    const int capacity = 400;
    std::vector<uint8_t> buf(capacity + 64, 0xEE);
    SongBuilder b(buf.data(), capacity);
    QVERIFY(b.beginTrack(0));
    int accepted = 0;
    // Each time step adds 200 to the time, so the loop adds elements until the capacity refuses
    // one.
    while (b.addElement(uint32_t(accepted) * 200, 145, {5, 1}))
        ++accepted;
    QVERIFY(accepted > 0);
    QVERIFY(b.failed());
    QVERIFY(!b.addElement(0, 145, {5, 1})); // stays refused
    QVERIFY(!b.beginTrack(5));
    const int size = b.finish();
    QVERIFY(size <= capacity);
    // The 0xEE guard bytes past the capacity show that finish stays within it, even after the
    // builder has failed.
    QCOMPARE(buf[size_t(capacity)], uint8_t(0xEE)); // nothing written past the capacity
    SongReader r;
    QVERIFY2(r.read(QByteArray(reinterpret_cast<const char *>(buf.data()), size)), qPrintable(r.error()));
    QCOMPARE(int(r.tracks().size()), 17);
    for (const auto &t : r.tracks())
        QCOMPARE(t.elements.back().code, 128);
    // The accepted elements plus the closing end of track.
    QCOMPARE(int(r.tracks()[0].elements.size()), accepted + 1);

    // 295 bytes is one less than the empty template, so the builder has already failed when it is
    // constructed.
    std::vector<uint8_t> tiny(295);
    SongBuilder t(tiny.data(), int(tiny.size()));
    QVERIFY(t.failed());
    QVERIFY(!t.beginTrack(0));
}

void TestSongBuilder::nearFullFlag()
{
    const int capacity = 296 + 820;
    std::vector<uint8_t> buf(capacity);
    SongBuilder b(buf.data(), capacity);
    QVERIFY(!b.nearFull());
    QVERIFY(b.beginTrack(0));
    QVERIFY(!b.nearFull()); // 297 - 15 + 12 used: 823 left
    QVERIFY(b.addElement(0, 145, {5, 1})); // 4 bytes: 819 left
    QVERIFY(!b.nearFull());
    QVERIFY(b.addElement(0, 145, {5, 1})); // 815 left
    // The near-full threshold lies between the space left after the first element and the space
    // left after the second, and crossing it does not mark the builder as failed.
    QVERIFY(b.nearFull());
    QVERIFY(!b.failed());
}

// The GUI-less main runs the tests under a QCoreApplication. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestSongBuilder)
#include "tst_songbuilder.moc"
