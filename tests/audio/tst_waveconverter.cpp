// Channel, bit depth and level conversions on hand-made files whose every sample is known, broken
// inputs, and real files through the whole chain checked with sox.
#include "audio/ConversionResult.h"
#include "audio/WaveConverter.h"
#include "audio/WaveFormat.h"

#include "audio_helper.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr::audio;
using namespace audiotest;

using Samples = std::vector<qint64>;
// Registers the sample vector with Qt's meta-type system, which addColumn<Samples> and QFETCH need
// to carry it through the data table.
Q_DECLARE_METATYPE(Samples)

class TestWaveConverter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void toStereo_data();
    void toStereo();
    void bitDepth_data();
    void bitDepth();
    void narrowingIsUnbiased();
    void normalize_data();
    void normalize();
    void normalizeKeepsPositionsOfLongerHeader();
    void brokenInputWritesNothing_data();
    void brokenInputWritesNothing();
    void nothingToDo();
    void byteRateBeyondTheHeaderIsRefused();
    void cancelledWalkLeavesNoOutput();
    void realFilesThroughTheChain_data();
    void realFilesThroughTheChain();

private:
    // Every file a test writes or reads by name lives in the current temporary directory, so rows
    // never see each other's outputs.
    QString path(const QString &name) const { return dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir;
};

// Qt Test calls this before each test function and each data row, so every row starts in an empty
// directory; assigning the new one destroys the old, and QTemporaryDir removes its folder by
// default.
void TestWaveConverter::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestWaveConverter::toStereo_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<Samples>("input");
    QTest::addColumn<Samples>("expected");
    // Mono is duplicated into both channels sample by sample: 1 becomes the frame {1, 1}.
    QTest::newRow("mono 16") << 1 << 16 << Samples{1, -2, 32767, -32768} << Samples{1, 1, -2, -2, 32767, 32767, -32768, -32768};
    // 8-bit values are copied unchanged and still unsigned, so 128 stays 128 in both channels.
    QTest::newRow("mono 8") << 1 << 8 << Samples{0, 128, 255} << Samples{0, 0, 128, 128, 255, 255};
    QTest::newRow("mono 24") << 1 << 24 << Samples{-8388608, 5} << Samples{-8388608, -8388608, 5, 5};
    // With more than two channels only the first two of each frame are kept: frames {1,2,3,4} and
    // {5,6,7,8} give {1,2} and {5,6}.
    QTest::newRow("quad 16") << 4 << 16 << Samples{1, 2, 3, 4, 5, 6, 7, 8} << Samples{1, 2, 5, 6};
    QTest::newRow("three 32") << 3 << 32 << Samples{-1, 2, 9, 4, -5, 9} << Samples{-1, 2, 4, -5};
    // Six samples at four channels are one whole frame and two leftovers; the leftovers are
    // dropped, leaving {1, 2}.
    QTest::newRow("quad, partial last frame") << 4 << 16 << Samples{1, 2, 3, 4, 5, 6} << Samples{1, 2};
}

void TestWaveConverter::toStereo()
{
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(Samples, input);
    QFETCH(Samples, expected);
    // Whole bytes per sample: 24 bits gives 3, the width used both to pack the input and to read
    // the output.
    const int bytes = bits / 8;
    // The unusual rate 32000 shows that the converter carries the input's rate over unchanged.
    writeFile(path("in.wav"), wav(Fmt{1, channels, 32000, bits}, samples(input, bytes)));
    WaveConverter converter;
    // Zero means converted; the tests also use 1 for nothing to do, 2 for cancelled, 3 for a
    // broken input, 4 for an input that cannot be opened and 6 for an unsupported depth or a byte
    // rate the output header cannot hold.
    QCOMPARE(converter.convertChannelsToStereo(path("in.wav"), path("out.wav")), 0);
    WaveFormat out;
    QCOMPARE(out.read(path("out.wav")), 0);
    QCOMPARE(int(out.channels), 2);
    QCOMPARE(int(out.bitsPerSample), bits);
    QCOMPARE(out.sampleRate, 32000u);
    QCOMPARE(readSamples(path("out.wav"), bytes), expected);
}

void TestWaveConverter::bitDepth_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("target");
    QTest::addColumn<Samples>("input");
    QTest::addColumn<Samples>("expected");
    // 8-bit samples are unsigned: 0x00 is the most negative value, 0x80 silence.
    QTest::newRow("8 to 16") << 8 << 16 << Samples{0x00, 0x80, 0xFF, 0x7F} << Samples{-32768, 0, 127 * 256, -256};
    // Widening shifts left by the difference in bits: 16 to 24 multiplies by 256, so -1 becomes
    // -256. In the 8-bit row above, each byte is first recentred on 0x80, so 0xFF becomes 127 *
    // 256 and 0x7F becomes -256.
    QTest::newRow("16 to 24") << 16 << 24 << Samples{-32768, 32767, -1} << Samples{-8388608, 32767 * 256, -256};
    // The 32-bit minimum is written as -2147483647 - 1 because 2147483648 does not fit in an int
    // literal.
    QTest::newRow("16 to 32") << 16 << 32 << Samples{-32768, 1} << Samples{-2147483647 - 1, 65536};
    // A narrower file widened before comes back exactly, whatever the dither.
    QTest::newRow("24 to 16, low byte zero")
        << 24 << 16 << Samples{-8388608, 8388352, -256, 0, 256 * 1234} << Samples{-32768, 32767, -1, 0, 1234};
    // Narrowing from 32 bits divides by 65536, so 65536 * 77 gives 77 exactly.
    QTest::newRow("32 to 16, low bytes zero") << 32 << 16 << Samples{-2147483647 - 1, 65536 * 77} << Samples{-32768, 77};
    // Narrowing to 8 bits divides by 256 and adds 0x80: 32512 is 127 * 256 and becomes 0xFF, and
    // -32768 becomes 0x00.
    QTest::newRow("16 to 8") << 16 << 8 << Samples{-32768, 0, 32512} << Samples{0x00, 0x80, 0xFF};
    // Rounding never leaves the target's range.
    QTest::newRow("24 to 16 near full scale") << 24 << 16 << Samples{8388607, 8388600} << Samples{32767, 32767};
}

void TestWaveConverter::bitDepth()
{
    QFETCH(int, bits);
    QFETCH(int, target);
    QFETCH(Samples, input);
    QFETCH(Samples, expected);
    writeFile(path("in.wav"), wav(Fmt{1, 1, 44100, bits}, samples(input, bits / 8)));
    WaveConverter converter;
    // A fixed seed makes the dither, and so every rounded sample, repeat from run to run.
    converter.setDitherSeed(42);
    QCOMPARE(converter.convertBitsPerSample(path("in.wav"), path("out.wav"), target), 0);
    WaveFormat out;
    QCOMPARE(out.read(path("out.wav")), 0);
    QCOMPARE(int(out.bitsPerSample), target);
    // The data chunk holds exactly the sample count at the target width: three samples at 24 bits
    // give 9 bytes.
    QCOMPARE(out.dataSize, quint32(input.size() * target / 8));
    QCOMPARE(readSamples(path("out.wav"), target / 8), expected);
}

void TestWaveConverter::narrowingIsUnbiased()
{
    // Values a quarter step above and below each 16-bit level: the mean error stays near zero
    // and every result is one of the two neighbours.
    Samples input;
    // For i = 0 the input is -6464, exactly -25.25 16-bit steps; for i = 1 it is -6080, exactly
    // -23.75. Every exact value therefore lies a quarter step from a 16-bit level.
    for (int i = 0; i < 20000; ++i)
        input.push_back((i % 2 ? 64 : -64) + 256 * (i % 50 - 25));
    writeFile(path("in.wav"), wav(Fmt{1, 1, 44100, 24}, samples(input, 3)));
    WaveConverter converter;
    converter.setDitherSeed(7);
    QCOMPARE(converter.convertBitsPerSample(path("in.wav"), path("out.wav"), 16), 0);
    const Samples out = readSamples(path("out.wav"), 2);
    QCOMPARE(out.size(), input.size());
    double error = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double exact = input[i] / 256.0;
        // Being less than one step away means the output is the level just below or just above the
        // exact value, for example -26 or -25 for -25.25.
        QVERIFY(std::abs(out[i] - exact) < 1.0);
        error += out[i] - exact;
    }
    // Always rounding down would give errors of -0.75 and -0.25 in turn, a mean of -0.5, far
    // beyond the 0.02 allowed.
    QVERIFY2(std::abs(error / out.size()) < 0.02, qPrintable(QString::number(error / out.size())));
}

void TestWaveConverter::normalize_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<Samples>("input");
    QTest::addColumn<int>("result");
    QTest::addColumn<Samples>("expected");
    // A peak at -32768 is already full scale, so the call reports 1 and writes nothing.
    QTest::newRow("full-scale negative") << 16 << Samples{100, -32768} << 1 << Samples{};
    // Silence has no peak to raise, and it also reports 1.
    QTest::newRow("silence") << 16 << Samples{0, 0, 0} << 1 << Samples{};
    // A peak of exactly 32767 still reports 0 and writes the samples unchanged.
    QTest::newRow("peak already full") << 16 << Samples{32767, -5, 7} << 0 << Samples{32767, -5, 7};
    // The gain is 32767 / 16383, just above 2, so 16383 reaches 32767 and 3 becomes 6.
    QTest::newRow("half scale doubled") << 16 << Samples{16383, -16383, 3} << 0 << Samples{32767, -32767, 6};
    // A peak of 100 would allow a gain of about 327, but the cap holds it at 3.5: 100 gives 350,
    // and -3 gives -10.5, written as -10.
    QTest::newRow("quiet, gain capped") << 16 << Samples{100, -3} << 0 << Samples{350, -10};
    // 8-bit samples are scaled around 0x80: offsets 32 and -10 times the capped 3.5 give 112 and
    // -35.
    QTest::newRow("8-bit") << 8 << Samples{0x80 + 32, 0x80 - 10} << 0 << Samples{0x80 + 112, 0x80 - 35};
}

void TestWaveConverter::normalize()
{
    QFETCH(int, bits);
    QFETCH(Samples, input);
    QFETCH(int, result);
    QFETCH(Samples, expected);
    writeFile(path("in.wav"), wav(Fmt{1, 1, 44100, bits}, samples(input, bits / 8)));
    WaveConverter converter;
    QCOMPARE(converter.normalizePeak(path("in.wav"), path("out.wav")), result);
    // A non-zero result must leave no output file at all.
    if (result != 0) {
        QVERIFY(!QFileInfo::exists(path("out.wav")));
        return;
    }
    QCOMPARE(readSamples(path("out.wav"), bits / 8), expected);
}

void TestWaveConverter::normalizeKeepsPositionsOfLongerHeader()
{
    // A recording with a list chunk and an 18-byte format chunk: its data starts at byte 70.
    const QByteArray pcm = samples({1000, -2000, 3000, -4000}, 2);
    // The list chunk comes first and the format chunk carries an extension size of zero, so the
    // samples start past byte 44.
    const QByteArray file = riff({chunk("LIST", "INFOISFT" + le32(6) + "rec123"),
                                  chunk("fmt ", fmtContent(Fmt{1, 2, 44100, 16}, le16(0))), chunk("data", pcm)});
    writeFile(path("in.wav"), file);
    WaveFormat in;
    QCOMPARE(in.read(path("in.wav")), 0);
    // This confirms the header really is longer; otherwise the test could not tell reading from
    // byte 44 apart from reading at dataOffset.
    QVERIFY(in.dataOffset > 44);
    WaveConverter converter;
    QCOMPARE(converter.normalizePeak(path("in.wav"), path("out.wav")), 0);
    // The output is a 44-byte canonical header followed only by the samples, so the list chunk is
    // not copied.
    QCOMPARE(QFileInfo(path("out.wav")).size(), qint64(44 + pcm.size()));
    // Left stays left: 4000 is the peak, gain 3.5 is the cap.
    QCOMPARE(readSamples(path("out.wav"), 2), (Samples{3500, -7000, 10500, -14000}));
}

void TestWaveConverter::brokenInputWritesNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("result");
    const Fmt mono{1, 1, 48000, 16};
    const QByteArray good = wav(mono, samples({1, 2, 3}, 2));
    // Twenty bytes end inside the format chunk.
    QTest::newRow("truncated header") << good.left(20) << 3;
    QTest::newRow("fmt 17") << riff({chunk("fmt ", fmtContent(mono, QByteArray(1, '\0')), true), chunk("data", "ab")}) << 3;
    // Block align 2 at 48000 Hz needs a byte rate of 96000, and the stated 48000 disagrees.
    QTest::newRow("block align vs byte rate") << riff({chunk("fmt ", fmtContent(Fmt{1, 1, 48000, 16, 2, 48000})), chunk("data", "ab")}) << 3;
    // Dropping the last two bytes leaves the data chunk claiming more than the file holds.
    QTest::newRow("data beyond the end") << good.left(good.size() - 2) << 3;
    // A 12-bit header parses, but the conversions do not handle that depth.
    QTest::newRow("12-bit") << wav(Fmt{1, 1, 48000, 12}, samples({1, 2}, 2)) << 6;
}

void TestWaveConverter::brokenInputWritesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(int, result);
    writeFile(path("in.wav"), file);
    WaveConverter converter;
    const int stereo = converter.convertChannelsToStereo(path("in.wav"), path("a.wav"));
    const int bits = converter.convertBitsPerSample(path("in.wav"), path("b.wav"), 24);
    QCOMPARE(converter.convertSamplingRate(path("in.wav"), path("c.wav"), 44100), result == 6 ? 6 : result);
    // Peak normalizing accepts the 12-bit file and returns 0; for the broken rows it reports 3
    // like the other calls.
    QCOMPARE(converter.normalizePeak(path("in.wav"), path("d.wav")), result == 6 ? 0 : result);
    QCOMPARE(bits, result);
    // The stereo result is checked only on the broken rows.
    if (result == 3)
        QCOMPARE(stereo, 3);
    // The bit depth and rate outputs may be absent or empty, but they must never hold data.
    for (const char *name : {"b.wav", "c.wav"})
        QVERIFY2(!QFileInfo::exists(path(name)) || QFileInfo(path(name)).size() == 0, name);
    // A missing input reports 4.
    QCOMPARE(converter.convertChannelsToStereo(path("missing.wav"), path("e.wav")), 4);
}

void TestWaveConverter::nothingToDo()
{
    // The file is already stereo, 16-bit and 44100 Hz, which are the three targets of the calls
    // below.
    writeFile(path("in.wav"), wav(Fmt{1, 2, 44100, 16}, samples({1, 2, 3, 4}, 2)));
    WaveConverter converter;
    QCOMPARE(converter.convertChannelsToStereo(path("in.wav"), path("a.wav")), 1);
    QCOMPARE(converter.convertBitsPerSample(path("in.wav"), path("b.wav"), 16), 1);
    QCOMPARE(converter.convertSamplingRate(path("in.wav"), path("c.wav"), 44100), 1);
    // A result of 1 creates no file.
    for (const char *name : {"a.wav", "b.wav", "c.wav"})
        QVERIFY(!QFileInfo::exists(path(name)));
}

// Found by fuzzing: a rate the input's header can hold, whose stereo or deeper byte rate cannot,
// gave an output header the reader refuses, reported as converted.
void TestWaveConverter::byteRateBeyondTheHeaderIsRefused()
{
    // At 0x7FFFFFFF Hz, the mono 16-bit byte rate (twice the rate) still fits in 32 bits.
    writeFile(path("in.wav"), wav(Fmt{1, 1, 0x7FFFFFFF, 16}, samples({1, 2, 3}, 2)));
    WaveConverter converter;
    // Stereo doubles that again to four times the rate, which is past 32 bits, so the call reports
    // 6.
    QCOMPARE(converter.convertChannelsToStereo(path("in.wav"), path("a.wav")), 6);
    // 24 bits needs three bytes per sample, which is also past 32 bits.
    QCOMPARE(converter.convertBitsPerSample(path("in.wav"), path("b.wav"), 24), 6);
    // 8 bits brings the byte rate down to the rate itself, which fits, so the narrowing succeeds.
    QCOMPARE(converter.convertBitsPerSample(path("in.wav"), path("c.wav"), 8), 0);
    WaveFormat narrowed;
    // Reading the output back shows its header is accepted with the rate unchanged.
    QCOMPARE(narrowed.read(path("c.wav")), int(WaveFormat::Accepted));
    QCOMPARE(narrowed.sampleRate, 0x7FFFFFFFu);
}

void TestWaveConverter::cancelledWalkLeavesNoOutput()
{
    // Three MiB of mono: the walk looks at its flags after the first MiB.
    writeFile(path("in.wav"), wav(Fmt{1, 1, 44100, 16}, QByteArray(3 << 20, '\x01')));
    WaveConverter converter;
    // Counts progress emissions so the test can check that the walk stopped at its first progress
    // point.
    QSignalSpy progress(&converter, &WaveConverter::progress);
    bool cancel = false;
    // The first source is asked whether to stop; it reads cancel by reference, so the slot below
    // can set it in the middle of the walk.
    converter.setControlSources([&] { return cancel; }, nullptr);
    // Sender and receiver share a thread, so the slot runs inside the emission and cancel is
    // already true when the walk checks again.
    connect(&converter, &WaveConverter::progress, this, [&] { cancel = true; });
    QCOMPARE(converter.convertChannelsToStereo(path("in.wav"), path("out.wav")), 2);
    QCOMPARE(progress.size(), 1);
    // QFileInfo reports size 0 both for an empty file and for a missing one, so either passes.
    QCOMPARE(QFileInfo(path("out.wav")).size(), 0);
    // The flag stays: the next operation stops at its first progress point too.
    QCOMPARE(converter.convertBitsPerSample(path("in.wav"), path("out2.wav"), 24), 2);
}

void TestWaveConverter::realFilesThroughTheChain_data()
{
    QTest::addColumn<QString>("source");
    const QString fixtures = fixturesDir();
    // Without fixtures, a single row with an empty path keeps the data table non-empty, and the
    // test turns it into a skip.
    if (fixtures.isEmpty()) {
        QTest::newRow("fixtures unavailable") << QString(); // the test skips with a reason
        return;
    }
    const QDir variants(fixtures + "/variants");
    for (const QString &name : variants.entryList({"*.wav"}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << variants.filePath(name);
    const QDir files(fixtures + "/files");
    // From the files folder, only names matching these two patterns go through the chain.
    for (const char *pattern : {"sound-icons__*cembalo-1.wav", "lmms-common__*moog.wav"})
        for (const QString &name : files.entryList({pattern}, QDir::Files))
            QTest::newRow(qPrintable(name)) << files.filePath(name);
}

void TestWaveConverter::realFilesThroughTheChain()
{
    QFETCH(QString, source);
    if (source.isEmpty() || !hasSox())
        QSKIP("real WAV files or sox unavailable");
    WaveConverter converter;
    QString current = source;
    int step = 0;
    // Each step passes on its output on 0, or the unchanged input on 1; step counts up either way,
    // so outputs are named 0, 1 and 2.
    const auto apply = [&](int result) {
        QVERIFY(result == 0 || result == 1);
        if (result == 0)
            current = path(QString::number(step));
        ++step;
    };
    // The output path is built before apply increments step, so the file written and the one apply
    // selects share a name.
    apply(converter.convertChannelsToStereo(current, path(QString::number(step))));
    apply(converter.convertBitsPerSample(current, path(QString::number(step)), 16));
    apply(converter.convertSamplingRate(current, path(QString::number(step)), 44100));
    const SoxInfo in = soxInfo(source);
    const SoxInfo out = soxInfo(current);
    QCOMPARE(out.rate, 44100);
    QCOMPARE(out.channels, 2);
    QCOMPARE(out.bits, 16);
    // Resampling scales the frame count by the rate ratio, so 1000 frames at 22050 Hz should
    // become about 2000; two frames of slack allow for rounding.
    const double expectedFrames = double(in.frames) * 44100 / in.rate;
    QVERIFY2(std::abs(out.frames - expectedFrames) <= 2, qPrintable(QStringLiteral("%1 frames, expected about %2").arg(out.frames).arg(expectedFrames)));
}

QTEST_GUILESS_MAIN(TestWaveConverter)
#include "tst_waveconverter.moc"
