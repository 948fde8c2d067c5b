// The WAV chunk walk on hand-made edge cases, real files from Debian packages checked against sox,
// and the canonical header.
#include "audio/WaveFormat.h"

#include "audio_helper.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr::audio;
using namespace audiotest;

class TestWaveFormat : public QObject
{
    Q_OBJECT

private slots:
    void chunkWalk_data();
    void chunkWalk();
    void missingFileCannotBeOpened();
    void canonicalHeaderLayout();
    void realFilesAgreeWithSox_data();
    void realFilesAgreeWithSox();
};

void TestWaveFormat::chunkWalk_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("dataOffset");
    QTest::addColumn<int>("dataSize");

    const Fmt cd;
    // Four 16-bit samples make 8 bytes, the data size most accepted rows expect.
    const QByteArray pcm = samples({1, -1, 2, -2}, 2);
    const QByteArray fmt = chunk("fmt ", fmtContent(cd));
    const QByteArray data = chunk("data", pcm);
    // The 12-byte RIFF header and the 24-byte format chunk put the data at 44.
    QTest::newRow("canonical") << wav(cd, pcm) << 0 << 44 << 8;
    // An 18-byte format chunk with extension size 0 moves the data two bytes later, to 46.
    QTest::newRow("fmt 18, extension 0") << riff({chunk("fmt ", fmtContent(cd, le16(0))), data}) << 0 << 46 << 8;
    QTest::newRow("fmt 17") << riff({chunk("fmt ", fmtContent(cd, QByteArray(1, '\0')), true), data}) << 1 << 0 << 0;
    QTest::newRow("fmt 15") << riff({chunk("fmt ", fmtContent(cd).left(15), true), data}) << 1 << 0 << 0;
    // The extension size claims 4 bytes, but the chunk carries only the 2-byte size field itself.
    QTest::newRow("extension size mismatch") << riff({chunk("fmt ", fmtContent(cd, le16(4))), data}) << 1 << 0 << 0;
    QTest::newRow("float tag") << riff({chunk("fmt ", fmtContent(Fmt{3, 2, 44100, 32})), data}) << 1 << 0 << 0;
    // Stereo 16-bit at 44100 Hz needs 176400 bytes per second; the stated half of that is refused.
    QTest::newRow("block align vs byte rate")
        << riff({chunk("fmt ", fmtContent(Fmt{1, 2, 44100, 16, 4, 44100 * 2})), data}) << 1 << 0 << 0;
    QTest::newRow("zero channels") << riff({chunk("fmt ", fmtContent(Fmt{1, 0, 44100, 16})), data}) << 1 << 0 << 0;
    // Two channels of 16 bits need a block align of 4, so 2 is refused.
    QTest::newRow("block align below its samples")
        << riff({chunk("fmt ", fmtContent(Fmt{1, 2, 44100, 16, 2})), data}) << 1 << 0 << 0;
    QTest::newRow("zero block align") << riff({chunk("fmt ", fmtContent(Fmt{1, 2, 44100, 16, 0, 0})), data}) << 1 << 0 << 0;
    QTest::newRow("zero rate") << riff({chunk("fmt ", fmtContent(Fmt{1, 2, 0, 16})), data}) << 1 << 0 << 0;
    QTest::newRow("zero bits") << riff({chunk("fmt ", fmtContent(Fmt{1, 2, 44100, 0, 4})), data}) << 1 << 0 << 0;
    // A 16-byte list chunk ahead of the format chunk gives 12 + 16 + 24 + 8 = 60.
    QTest::newRow("chunk before fmt") << riff({chunk("LIST", "INFOabcd"), fmt, data}) << 0 << 60 << 8;
    // Chunks may come in any order: data placed right after the RIFF header starts at 20.
    QTest::newRow("data before fmt") << riff({data, fmt}) << 0 << 20 << 8;
    // The three-byte chunk with its pad byte takes 12 bytes, giving 12 + 12 + 24 + 8 = 56; without
    // the pad it takes 11 and data starts at 55. The walk accepts both layouts.
    QTest::newRow("odd chunk, RIFF pad byte") << riff({chunk("junk", "abc", true), fmt, data}) << 0 << 56 << 8;
    QTest::newRow("odd chunk, no pad byte") << riff({chunk("junk", "abc"), fmt, data}) << 0 << 55 << 8;
    // Three data bytes plus a pad byte, and the format chunk after them is still found.
    QTest::newRow("odd data first, pad byte")
        << riff({chunk("data", samples({7}, 1) + "x" + "y", true), fmt}) << 0 << 20 << 3;
    QTest::newRow("trailing chunk") << riff({fmt, data, chunk("LIST", "INFOxyzw")}) << 0 << 44 << 8;
    // Empty data is accepted, and its dataEnd falls one byte before dataOffset.
    QTest::newRow("empty data") << riff({fmt, chunk("data", {})}) << 0 << 44 << 0;
    QTest::newRow("data beyond the end") << wav(cd, pcm).left(48) << 1 << 0 << 0;
    QTest::newRow("truncated header") << wav(cd, pcm).left(30) << 1 << 0 << 0;
    QTest::newRow("no data chunk") << riff({fmt}) << 1 << 0 << 0;
    // The RIFF size field claims 2000 bytes that the buffer does not have.
    QTest::newRow("RIFF size beyond the file") << riff({fmt, data}, 2000) << 1 << 0 << 0;
    QTest::newRow("not RIFF") << QByteArray("RIFX") + wav(cd, pcm).mid(4) << 1 << 0 << 0;
    QTest::newRow("not WAVE") << wav(cd, pcm).replace(8, 4, "AVI ") << 1 << 0 << 0;
    QTest::newRow("empty file") << QByteArray() << 1 << 0 << 0;

    // An extensible header (size 40, extension 22) whose sub-format is PCM or something else.
    const auto extensible = [&](int subFormat) {
        const QByteArray guidTail = QByteArray::fromHex("000000001000800000aa00389b71");
        // The 22-byte extension holds 16 valid bits, channel mask 3 and a sub-format whose first
        // two bytes are the given tag.
        const QByteArray ext = le16(22) + le16(16) + le32(3) + le16(subFormat) + guidTail;
        return riff({chunk("fmt ", fmtContent(Fmt{0xFFFE, 2, 44100, 16}, ext)), data});
    };
    // The 40-byte format chunk puts the data at 12 + 48 + 8 = 68.
    QTest::newRow("extensible PCM") << extensible(1) << 0 << 68 << 8;
    QTest::newRow("extensible float") << extensible(3) << 1 << 0 << 0;
}

void TestWaveFormat::chunkWalk()
{
    QFETCH(QByteArray, file);
    QFETCH(int, result);
    QFETCH(int, dataOffset);
    QFETCH(int, dataSize);

    // QBuffer lets read parse the bytes in memory without writing a file.
    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    WaveFormat format;
    QCOMPARE(format.read(buffer), result);
    // Refused rows stop here, and their offset and size columns go unchecked.
    if (result != WaveFormat::Accepted)
        return;
    QCOMPARE(int(format.dataOffset), dataOffset);
    QCOMPARE(int(format.dataSize), dataSize);
    // dataEnd is inclusive: for the canonical row it is 44 + 8 - 1 = 51.
    QCOMPARE(format.dataEnd, format.dataOffset + format.dataSize - 1);
    // formatPosition points at the format chunk's content, which starts eight bytes after its id.
    QCOMPARE(file.mid(int(format.formatPosition) - 8, 4), QByteArray("fmt "));
    QVERIFY(format.channels > 0 && format.blockAlign > 0 && format.sampleRate > 0);
}

void TestWaveFormat::missingFileCannotBeOpened()
{
    WaveFormat format;
    QCOMPARE(format.read(QStringLiteral("/nonexistent/x.wav")), int(WaveFormat::CannotOpen));
}

void TestWaveFormat::canonicalHeaderLayout()
{
    // The arguments are data size, rate, bits and channels, as the expected bytes show.
    const QByteArray h = WaveFormat::canonicalHeader(1000, 22050, 24, 1);
    QCOMPARE(h.size(), 44);
    // The RIFF size is the data size plus the 36 header bytes that follow the size field, here
    // 1036; mono 24-bit gives block align 3 and byte rate 66150.
    const QByteArray expected = "RIFF" + le32(1036) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(22050)
        + le32(22050 * 3) + le16(3) + le16(24) + "data" + le32(1000);
    QCOMPARE(h, expected);

    // The record form, and the header reads back as what it states.
    WaveFormat f;
    f.dataSize = 8;
    f.sampleRate = 48000;
    f.bitsPerSample = 16;
    f.channels = 2;
    // Only size, rate, depth and channels are set, yet reading back yields block align 4 for two
    // 16-bit channels.
    QByteArray file = f.canonicalHeader() + samples({1, 2, 3, 4}, 2);
    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    WaveFormat back;
    QCOMPARE(back.read(buffer), 0);
    QCOMPARE(back.sampleRate, 48000u);
    QCOMPARE(int(back.blockAlign), 4);
    QCOMPARE(int(back.dataOffset), 44);
}

void TestWaveFormat::realFilesAgreeWithSox_data()
{
    QTest::addColumn<QString>("path");
    const QString dir = fixturesDir();
    if (dir.isEmpty()) {
        QTest::newRow("fixtures unavailable") << QString(); // the test skips with a reason
        return;
    }
    // Every WAV file in both subfolders is compared, sorted by name.
    for (const QString &sub : {QStringLiteral("files"), QStringLiteral("variants")}) {
        const QDir d(dir + QLatin1Char('/') + sub);
        for (const QString &name : d.entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(name)) << d.filePath(name);
    }
}

void TestWaveFormat::realFilesAgreeWithSox()
{
    QFETCH(QString, path);
    if (path.isEmpty() || !hasSox())
        QSKIP("real WAV files or sox unavailable");
    WaveFormat format;
    QCOMPARE(format.read(path), 0);
    const SoxInfo sox = soxInfo(path);
    QCOMPARE(int(format.sampleRate), sox.rate);
    QCOMPARE(int(format.channels), sox.channels);
    QCOMPARE(int(format.bitsPerSample), sox.bits);
    // The frame count has to match sox as well as the format fields.
    QCOMPARE(qint64(format.frames()), sox.frames);
}

QTEST_GUILESS_MAIN(TestWaveFormat)
#include "tst_waveformat.moc"
