// Both sample-rate converters: tones keep frequency and level (measured by sox), frame counts,
// exact copies at equal rates, the streamed standard converter against a whole-array form of its
// algorithm, aliasing of the high-quality one, progress, suspend and cancel.
#include "audio/ConversionResult.h"
#include "audio/HighQualityResampler.h"
#include "audio/SamplingFormatConverter.h"
#include "audio/WaveFormat.h"

#include "audio_helper.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <thread>

using namespace qel::vkpr::audio;
using namespace audiotest;

namespace {

// Low-pass biquad in direct form I over a whole channel, from a zero state.
std::vector<double> lowPassed(const std::vector<double> &x, double fs, double f0)
{
    const double q = 0.7071067811865475;
    // Angular cutoff 2π·f0/fs in radians per sample; for example, fs 48000 and f0 22050 give about
    // 2.886. With q at 1/√2, the second-order low-pass has the flat Butterworth response.
    const double w0 = 6.283185307179586 * f0 / fs;
    const double alpha = std::sin(w0) / (2 * q);
    const double b0 = (1 - std::cos(w0)) / 2, b1 = 1 - std::cos(w0), b2 = (1 - std::cos(w0)) / 2;
    const double a0 = 1 + alpha, a1 = -2 * std::cos(w0), a2 = 1 - alpha;
    std::vector<double> y(x.size());
    for (size_t n = 0; n < x.size(); ++n) {
        // Samples before the start of the channel read as zero, both input and output, so the
        // filter starts at rest on every call.
        const double x1 = n >= 1 ? x[n - 1] : 0, x2 = n >= 2 ? x[n - 2] : 0;
        const double y1 = n >= 1 ? y[n - 1] : 0, y2 = n >= 2 ? y[n - 2] : 0;
        // Each coefficient is divided by a0 so the recurrence has a unit leading term. The b-terms
        // use past input and the a-terms use past output.
        y[n] = (b0 / a0) * x[n] + (b1 / a0) * x1 + (b2 / a0) * x2 - (a1 / a0) * y1 - (a2 / a0) * y2;
    }
    return y;
}

// Computed in long double to match the interpolation sums below. For 8 taps the largest call is 7!
// = 5040, which is exact.
long double factorial(int n)
{
    // Both 0! and 1! yield 1, which the weights for k = 0 and k = taps-1 rely on.
    return n <= 1 ? 1.0L : n * factorial(n - 1);
}

// The standard converter's algorithm on whole arrays: band limit, pad with float-rounded samples,
// Lagrange interpolation at a 1/65535-quantised fraction of a running position, band limit again
// when going up, clamp and truncate. Interleaved 16-bit stereo in and out.
std::vector<qint64> wholeArrayConvert(const std::vector<qint64> &in, double inRate, double outRate, int taps)
{
    // Integer division of the interleaved count gives whole stereo frames.
    const qint64 frames = qint64(in.size() / 2);
    const int half = taps / 2;
    // Input frames advanced per output frame. 48000 to 44100 gives about 1.088, above 1 (going
    // down); 22050 to 44100 gives 0.5.
    const double ratio = inRate / outRate;
    std::vector<double> channel[2];
    for (int c = 0; c < 2; ++c) {
        for (qint64 i = 0; i < frames; ++i)
            channel[c].push_back(double(in[size_t(2 * i + c)]));
        // Going down, each channel is band limited to the new Nyquist frequency before
        // interpolation; for 48000 to 44100 the cutoff is 22050 Hz.
        if (ratio > 1)
            channel[c] = lowPassed(channel[c], inRate, outRate / 2);
    }
    std::vector<double> padded[2];
    for (int c = 0; c < 2; ++c) {
        // Frame i sits at padded index i+half, with half zeros in front and taps-half zeros
        // behind. With 8 taps that is 4 and 4.
        padded[c].assign(size_t(frames + taps), 0.0);
        for (qint64 i = 0; i < frames; ++i)
            padded[c][size_t(i + half)] = double(float(channel[c][size_t(i)]));
    }
    std::vector<double> out[2];
    // Starting at taps/2, which is the padded index of input frame 0, makes the first output land
    // exactly on the first input sample.
    for (double p = taps * 0.5;; p += ratio) {
        const qint64 base = qint64(p);
        // Output stops once the integer position passes the last real frame. With one frame, 8
        // taps and ratio 1.088: p = 4 gives one output, then p ≈ 5.09 gives base 5, 5-4 ≥ 1, and
        // the loop stops.
        if (base - half >= frames)
            break;
        // The fraction is truncated to whole 1/65535 steps; a fraction of 0.5 gives q = 32767.
        const qint64 q = qint64((p - double(base)) * 65535);
        for (int c = 0; c < 2; ++c) {
            // A zero fraction copies the sample directly. Without this, x would equal the node k =
            // half-1 and the weight below would divide by zero.
            if (q == 0) {
                out[c].push_back(padded[c][size_t(base)]);
                continue;
            }
            // The nodes sit at offsets j+1-half from base, so -3..4 for 8 taps, and x lies in
            // [0,1).
            const long double x = q / 65535.0L;
            // The product of (x - node) over all nodes is shared by every weight.
            long double all = 1;
            for (int j = 0; j < taps; ++j)
                all *= x - (j + 1 - half);
            long double sum = 0;
            for (int k = 0; k < taps; ++k) {
                // For consecutive integer nodes, the product of (node_k - node_j) over the other
                // nodes is (-1)^(taps-1-k)·(taps-1-k)!·k!. The sign and factorials rebuild it, so
                // all/(x-node_k) divided by them is the Lagrange weight of node k.
                const long double sign = (taps - 1 - k) % 2 ? -1.0L : 1.0L;
                const long double w = sign * all / (factorial(taps - 1 - k) * factorial(k) * (x - (k + 1 - half)));
                // base+1-half+k is base plus node k, so the 8 taps read padded[base-3] through
                // padded[base+4].
                sum += w * padded[c][size_t(base + 1 - half + k)];
            }
            // The sum is kept in long double and rounded to double only once per sample.
            out[c].push_back(double(sum));
        }
    }
    // Going up, the interpolated output is band limited afterwards at the old Nyquist frequency;
    // for 22050 to 44100 that is 11025 Hz.
    if (outRate > inRate) {
        for (auto &c : out)
            c = lowPassed(c, outRate, inRate / 2);
    }
    std::vector<qint64> result;
    for (size_t n = 0; n < out[0].size(); ++n) {
        for (const auto &c : out) {
            const double v = c[n];
            // The value is clamped to 16 bits, then the cast truncates toward zero, so -1.7
            // becomes -1.
            result.push_back(v > 32767 ? 32767 : v < -32768 ? -32768 : qint64(v));
        }
    }
    return result;
}

}

class TestResampling : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void toneKeepsFrequencyAndLevel_data();
    void toneKeepsFrequencyAndLevel();
    void frameCounts_data();
    void frameCounts();
    void equalRatesCopyEverySample();
    void standardMatchesWholeArrayForm_data();
    void standardMatchesWholeArrayForm();
    void standardMatchesWholeArrayFormOnSteadyLevels_data();
    void standardMatchesWholeArrayFormOnSteadyLevels();
    void highQualityKeepsAliasesBelowTheFloor();
    void progressSuspendAndCancel_data();
    void progressSuspendAndCancel();
    void refusesOtherLayouts();

private:
    // Every file lives in the temporary folder that init() makes anew before each test row.
    QString path(const QString &name) const { return dir->filePath(name); }
    // The flag picks the converter, and the optional control is handed to it for suspend.
    static std::unique_ptr<AbstractResampler> make(bool high, ConversionControl *control = nullptr)
    {
        if (high)
            return std::make_unique<HighQualityResampler>(control);
        return std::make_unique<SamplingFormatConverter>(control);
    }
    std::unique_ptr<QTemporaryDir> dir;
};

void TestResampling::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestResampling::toneKeepsFrequencyAndLevel_data()
{
    QTest::addColumn<bool>("high");
    QTest::addColumn<int>("inRate");
    QTest::addColumn<int>("outRate");
    QTest::newRow("standard 48000") << false << 48000 << 44100;
    QTest::newRow("high 48000") << true << 48000 << 44100;
    QTest::newRow("standard 22050") << false << 22050 << 44100;
    QTest::newRow("high 32000") << true << 32000 << 44100;
}

void TestResampling::toneKeepsFrequencyAndLevel()
{
    QFETCH(bool, high);
    QFETCH(int, inRate);
    QFETCH(int, outRate);
    if (!hasSox())
        QSKIP("sox unavailable");
    // A 3-second, 1 kHz sine at half scale, 16-bit stereo, at the input rate.
    runSox({"-n", "-r", QString::number(inRate), "-b", "16", "-c", "2", path("sine.wav"), "synth", "3", "sine", "1000",
            "vol", "0.5"});
    // A result of 0 is success.
    QCOMPARE(make(high)->convert(path("sine.wav"), path("out.wav"), quint32(outRate)), 0);
    const SoxInfo info = soxInfo(path("out.wav"));
    QCOMPARE(info.rate, outRate);
    // Leave out the filters' start and end.
    runSox({path("sine.wav"), path("in-mid.wav"), "trim", "0.5", "2"});
    runSox({path("out.wav"), path("out-mid.wav"), "trim", "0.5", "2"});
    const SoxStat in = soxStat(path("in-mid.wav"));
    const SoxStat out = soxStat(path("out-mid.wav"));
    // Frequency may drift at most 5 Hz, and RMS level at most 0.1 dB.
    QVERIFY2(std::abs(out.frequency - 1000) <= 5, qPrintable(QString::number(out.frequency)));
    QVERIFY2(std::abs(out.rmsDb - in.rmsDb) <= 0.1, qPrintable(QStringLiteral("%1 dB vs %2 dB").arg(out.rmsDb).arg(in.rmsDb)));
}

void TestResampling::frameCounts_data()
{
    QTest::addColumn<int>("inRate");
    QTest::addColumn<int>("frames");
    QTest::newRow("22050 up") << 22050 << 10000;
    QTest::newRow("48000 down") << 48000 << 48001;
    QTest::newRow("96000 down") << 96000 << 777;
    QTest::newRow("one frame") << 48000 << 1;
    QTest::newRow("empty") << 32000 << 0;
}

void TestResampling::frameCounts()
{
    QFETCH(int, inRate);
    QFETCH(int, frames);
    std::vector<qint64> values;
    // A repeating ramp between -1000 and 999, two samples per frame.
    for (int i = 0; i < frames * 2; ++i)
        values.push_back((i * 37) % 2000 - 1000);
    writeFile(path("in.wav"), wav(Fmt{1, 2, inRate, 16}, samples(values, 2)));
    for (bool high : {false, true}) {
        QCOMPARE(make(high)->convert(path("in.wav"), path("out.wav"), 44100), 0);
        WaveFormat out;
        QCOMPARE(out.read(path("out.wav")), 0);
        QCOMPARE(out.sampleRate, 44100u);
        // For example, 48001 frames at 48000 expect about 44100.92; either converter may differ by
        // at most one frame.
        const double expected = double(frames) * 44100 / inRate;
        QVERIFY2(std::abs(double(out.frames()) - expected) <= 1.0,
                 qPrintable(QStringLiteral("%1 frames, expected %2").arg(out.frames()).arg(expected)));
        // The file must be the 44-byte header plus the data size and nothing more.
        QCOMPARE(QFileInfo(path("out.wav")).size(), qint64(44 + out.dataSize));
        if (!high) {
            // The standard converter's count must also equal its own outputFrames() for 8 taps,
            // the tap count the reference form uses.
            QCOMPARE(quint64(out.frames()), SamplingFormatConverter::outputFrames(quint64(frames), double(inRate) / 44100, 8));
        }
    }
}

void TestResampling::equalRatesCopyEverySample()
{
    // The interpolator's fraction stays zero: every input sample comes out unchanged, the last
    // ones included (the length is no multiple of any buffer).
    std::vector<qint64> values;
    for (int i = 0; i < 2 * 70001; ++i)
        values.push_back(qint64(std::lround(30000 * std::sin(i * 0.001))) * (i % 2 ? -1 : 1));
    const QByteArray pcm = samples(values, 2);
    // Chunks before and after the data must be skipped and not copied.
    writeFile(path("in.wav"), riff({chunk("LIST", "INFOxx"), chunk("fmt ", fmtContent(Fmt{1, 2, 44100, 16})),
                                    chunk("data", pcm), chunk("junk", "trailing bytes")}));
    SamplingFormatConverter converter;
    QCOMPARE(converter.convert(path("in.wav"), path("out.wav"), 44100), 0);
    // Byte-exact: a canonical header followed by the untouched samples.
    QCOMPARE(readFile(path("out.wav")), WaveFormat::canonicalHeader(pcm.size(), 44100, 16, 2) + pcm);
}

void TestResampling::standardMatchesWholeArrayForm_data()
{
    // The converter reads 1 MiB (262144 frames) at a time and drops interpolator history in steps of
    // 16384 frames; the long rows cross both several times and end off either boundary.
    QTest::addColumn<int>("inRate");
    QTest::addColumn<int>("frames");
    QTest::newRow("22050 up, long") << 22050 << 300007;
    QTest::newRow("32000 up") << 32000 << 50001;
    QTest::newRow("48000 down, short") << 48000 << 3001;
    QTest::newRow("96000 down, long") << 96000 << 540001;
}

void TestResampling::standardMatchesWholeArrayForm()
{
    QFETCH(int, inRate);
    QFETCH(int, frames);
    // A full-scale chirp with noise on top: the filters overshoot, so the clamp is reached too.
    std::vector<qint64> values;
    quint32 noise = 12345;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / inRate;
        // The frequency rises linearly from 100 Hz by half the input rate over the length of the
        // file.
        const double phase = 6.283185307179586 * (100 * t + 0.5 * (inRate / 2.0) * t * t / (double(frames) / inRate));
        for (int c = 0; c < 2; ++c) {
            // A repeatable linear congruential generator that wraps modulo 2^32.
            noise = noise * 1664525u + 1013904223u;
            // The top 16 bits, centred and divided by 5, add noise of about ±6554 on top of the
            // sine. The right channel's sine is inverted.
            const double v = 26000 * std::sin(c ? -phase : phase) + double(int(noise >> 16) - 32768) / 5;
            values.push_back(qBound<qint64>(-32768, qint64(v), 32767));
        }
    }
    writeFile(path("in.wav"), wav(Fmt{1, 2, inRate, 16}, samples(values, 2)));
    QCOMPARE(SamplingFormatConverter().convert(path("in.wav"), path("out.wav"), 44100), 0);
    // The expected output comes from the reference form with the same 8 taps.
    const std::vector<qint64> expected = wholeArrayConvert(values, inRate, 44100, 8);
    const std::vector<qint64> got = readSamples(path("out.wav"), 2);
    QCOMPARE(got.size(), expected.size());
    size_t differing = 0, first = 0;
    // Scanning backwards leaves first at the lowest differing index.
    for (size_t i = got.size(); i-- > 0;) {
        if (got[i] != expected[i]) {
            ++differing;
            first = i;
        }
    }
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 samples differ, first at %2: %3 instead of %4")
                                            .arg(differing).arg(first).arg(got[first]).arg(expected[first])));
}

void TestResampling::standardMatchesWholeArrayFormOnSteadyLevels_data()
{
    // A level held still (a DC offset with the last bit of dither) interpolates to values a hair
    // off whole numbers, where the truncation of a sum in double and one in extended precision
    // part ways unless the close cases are summed exactly.
    QTest::addColumn<int>("inRate");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::newRow("96000 down") << 96000 << 9830 << -25231;
    QTest::newRow("48000 down") << 48000 << 1 << -32768;
}

void TestResampling::standardMatchesWholeArrayFormOnSteadyLevels()
{
    QFETCH(int, inRate);
    QFETCH(int, left);
    QFETCH(int, right);
    std::vector<qint64> values;
    quint32 noise = 99;
    // One second of stereo frames.
    for (int i = 0; i < inRate; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const int dither = int(noise >> 30) - 2 + (i < inRate / 2 ? 0 : 2); // -2 .. 1, then 0 .. 3
        // The clamp keeps the extreme row in range; -32768 plus negative dither stays -32768.
        values.push_back(qBound(-32768, left + (i < inRate / 2 ? 0 : dither), 32767));
        values.push_back(qBound(-32768, right + dither, 32767));
    }
    writeFile(path("in.wav"), wav(Fmt{1, 2, inRate, 16}, samples(values, 2)));
    QCOMPARE(SamplingFormatConverter().convert(path("in.wav"), path("out.wav"), 44100), 0);
    const std::vector<qint64> expected = wholeArrayConvert(values, inRate, 44100, 8);
    const std::vector<qint64> got = readSamples(path("out.wav"), 2);
    QCOMPARE(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        // The first mismatching sample fails the test.
        if (got[i] != expected[i])
            QFAIL(qPrintable(QStringLiteral("sample %1: %2 instead of %3").arg(i).arg(got[i]).arg(expected[i])));
    }
}

void TestResampling::highQualityKeepsAliasesBelowTheFloor()
{
    if (!hasSox())
        QSKIP("sox unavailable");
    // 23 kHz lies above the new Nyquist frequency; whatever comes out is an alias.
    runSox({"-n", "-r", "48000", "-b", "16", "-c", "2", path("tone.wav"), "synth", "2", "sine", "23000", "vol", "0.5"});
    QCOMPARE(HighQualityResampler().convert(path("tone.wav"), path("out.wav"), 44100), 0);
    runSox({path("out.wav"), path("mid.wav"), "trim", "0.5", "1"});
    const double level = soxStat(path("mid.wav")).rmsDb;
    // Anything louder than -90 dBFS after trimming counts as an audible alias.
    QVERIFY2(level < -90, qPrintable(QStringLiteral("alias at %1 dBFS").arg(level)));
}

void TestResampling::progressSuspendAndCancel_data()
{
    QTest::addColumn<bool>("high");
    QTest::newRow("standard") << false;
    QTest::newRow("high") << true;
}

void TestResampling::progressSuspendAndCancel()
{
    QFETCH(bool, high);
    // 300000 frames at 48 kHz: several progress points in either converter.
    std::vector<qint64> values(600000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = qint64(i % 1000) - 500;
    writeFile(path("in.wav"), wav(Fmt{1, 2, 48000, 16}, samples(values, 2)));

    {
        ConversionControl control;
        // Suspended before the conversion starts, so convert() must wait until the other thread
        // lifts it.
        control.setSuspended(true);
        auto converter = make(high, &control);
        QSignalSpy progress(converter.get(), &AbstractResampler::progress);
        // The conversion runs on this thread while a second thread lifts the suspension after 300
        // ms.
        std::thread lift([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            control.setSuspended(false);
        });
        QElapsedTimer clock;
        clock.start();
        const int result = converter->convert(path("in.wav"), path("out.wav"), 44100);
        lift.join();
        QCOMPARE(result, 0);
        // At least 250 ms elapsed shows the conversion waited while suspended.
        QVERIFY(clock.elapsed() >= 250);
        QVERIFY(progress.size() >= 3);
        double last = -1;
        for (const auto &args : progress) {
            const double value = args.at(0).toDouble();
            // Progress must never fall or exceed 1, and it must end at exactly 1.
            QVERIFY(value >= last && value <= 1.0);
            last = value;
        }
        QCOMPARE(last, 1.0);
    }
    {
        auto converter = make(high);
        int seen = 0;
        // The lambda runs on the converter's own thread and cancels at the second progress report.
        connect(converter.get(), &AbstractResampler::progress, this, [&] {
            if (++seen == 2)
                converter->cancel();
        });
        QCOMPARE(converter->convert(path("in.wav"), path("cancelled.wav"), 44100), int(ConversionResult::Cancelled));
        // A cancelled run leaves no audio behind: size 0 whether the file stays empty or was never
        // made.
        QCOMPARE(QFileInfo(path("cancelled.wav")).size(), 0);
    }
}

void TestResampling::refusesOtherLayouts()
{
    // Mono 16-bit input is a layout both converters refuse.
    writeFile(path("mono.wav"), wav(Fmt{1, 1, 48000, 16}, samples({1, 2}, 2)));
    // Only four bytes: no readable header.
    writeFile(path("bad.wav"), QByteArray("RIFF"));
    for (bool high : {false, true}) {
        QCOMPARE(make(high)->convert(path("mono.wav"), path("o.wav"), 44100), int(ConversionResult::Unsupported));
        QCOMPARE(make(high)->convert(path("bad.wav"), path("o.wav"), 44100), int(ConversionResult::NotReadable));
        // none.wav is never written.
        QCOMPARE(make(high)->convert(path("none.wav"), path("o.wav"), 44100), int(ConversionResult::CannotOpenInput));
        // None of the three failures may leave an output file.
        QVERIFY(!QFileInfo::exists(path("o.wav")));
    }
}

QTEST_GUILESS_MAIN(TestResampling)
#include "tst_resampling.moc"
