// The standard converter as one streamed pass. Every stage is causal (the low-passes run forward
// from a zero state, the interpolator looks taps/2 input frames ahead), so reading the input once
// through bounded buffers gives the same samples as running each stage over whole-file arrays,
// with memory that does not grow with the file.
#include "audio/SamplingFormatConverter.h"

#include "audio/Biquad.h"
#include "audio/ConversionResult.h"
#include "audio/LagrangeInterpolator.h"
#include "audio/SampleStreams.h"

#include <QDebug>
#include <QFile>

#include <vector>

namespace qel::vkpr::audio {

namespace {

constexpr int PhaseStart[7] = {0, 5, 10, 20, 45, 85, 95};
constexpr int PhaseShare[7] = {5, 5, 10, 25, 40, 10, 5};
constexpr double FractionSteps = 65535.0;
// Interpolator history older than this many frames is dropped from the window.
constexpr size_t WindowSlack = 1 << 14;

qint64 toSample16(double v)
{
    if (v > 32767)
        return 32767;
    if (v < -32768)
        return -32768;
    return qint64(v); // toward zero
}

// The input side of the interpolator: the band-limited channels, rounded through 32-bit float,
// with taps/2 zero frames before and after.
class PaddedInput
{
public:
    PaddedInput(SampleReader &reader, quint64 frames, int half, bool bandLimit, double inRate, double outRate)
        : reader(reader), frames(frames), half(half), bandLimit(bandLimit)
    {
        if (bandLimit) {
            left = Biquad::lowPass(inRate, outRate / 2);
            right = Biquad::lowPass(inRate, outRate / 2);
        }
    }

    // Frames at padded index `first` .. `first + size - 1` are in the window.
    double l(quint64 index) const { return windowL[index - first]; }
    double r(quint64 index) const { return windowR[index - first]; }

    // Makes the window reach `last` and drops what lies before `keepFrom`.
    void prepare(quint64 keepFrom, quint64 last)
    {
        while (first + windowL.size() <= last)
            produce();
        if (keepFrom > first + WindowSlack) {
            const size_t drop = keepFrom - first;
            windowL.erase(windowL.begin(), windowL.begin() + drop);
            windowR.erase(windowR.begin(), windowR.begin() + drop);
            first += drop;
        }
    }

private:
    void produce()
    {
        const quint64 index = first + windowL.size();
        double l = 0, r = 0;
        if (index >= quint64(half) && index < frames + half) {
            qint64 a = 0, b = 0;
            reader.read(a);
            reader.read(b);
            l = double(a);
            r = double(b);
            if (bandLimit) {
                l = left.process(l);
                r = right.process(r);
            }
            l = double(float(l));
            r = double(float(r));
        }
        windowL.push_back(l);
        windowR.push_back(r);
    }

    SampleReader &reader;
    const quint64 frames;
    const int half;
    const bool bandLimit;
    Biquad left, right;
    std::vector<double> windowL, windowR;
    quint64 first = 0;
};

}

SamplingFormatConverter::SamplingFormatConverter(ConversionControl *sharedControl, QObject *parent)
    : AbstractResampler(sharedControl, parent)
{
}

quint64 SamplingFormatConverter::outputFrames(quint64 frames, double ratio, int taps)
{
    const int half = taps / 2;
    quint64 count = 0;
    for (double p = taps * 0.5; qint64(p) - half < qint64(frames); p += ratio)
        ++count;
    return count;
}

void SamplingFormatConverter::emitProgress(int phase, double fraction, quint64 counter)
{
    if (phase < 0 || phase > 6) {
        qDebug() << "ineffective phase: SamplingFormatConverter::emitProgress";
        return;
    }
    if ((counter & 0xFFFF) != 0)
        return;
    reportAndPoll((PhaseStart[phase] + fraction * PhaseShare[phase]) / 100.0);
}

void SamplingFormatConverter::emitPassProgress(double fraction, quint64 counter)
{
    const double percent = PhaseStart[1] + fraction * (100 - PhaseStart[1]);
    int phase = 1;
    while (phase < 6 && percent >= PhaseStart[phase + 1])
        ++phase;
    emitProgress(phase, (percent - PhaseStart[phase]) / PhaseShare[phase], counter);
}

int SamplingFormatConverter::convert(const QString &inputPath, const QString &outputPath, int taps, quint32 outputRate)
{
    WaveFormat format;
    const int checked = readInput(inputPath, format);
    if (checked != ConversionResult::Converted)
        return checked;
    if (outputRate == 0 || taps < 2 || taps % 2 != 0)
        return ConversionResult::Unsupported;
    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        return ConversionResult::CannotOpenInput;
    QFile output(outputPath);
    try {
        emitProgress(0, 1.0, 0);
        const double ratio = double(format.sampleRate) / double(outputRate);
        const quint64 count = outputFrames(format.frames(), ratio, taps);
        if (count * 4 > 0xFFFFFFFFull - WaveFormat::CanonicalHeaderSize)
            return ConversionResult::Unsupported;
        if (!startOutput(output, quint32(count * 4), outputRate))
            return ConversionResult::CannotOpenOutput;
        if (!run(input, output, format, taps, outputRate, count)) {
            output.resize(0);
            return ConversionResult::CannotOpenOutput;
        }
        emitProgress(6, 1.0, 0);
    } catch (const CancelledRun &) {
        output.resize(0);
        return ConversionResult::Cancelled;
    }
    return ConversionResult::Converted;
}

bool SamplingFormatConverter::run(QFile &input, QFile &output, const WaveFormat &format, int taps, quint32 outputRate,
                                  quint64 outputCount)
{
    const quint64 frames = format.frames();
    const int half = taps / 2;
    const double ratio = double(format.sampleRate) / double(outputRate);
    SampleReader reader(input, format.dataOffset, qint64(format.dataOffset) + qint64(frames) * 4, 2);
    SampleWriter writer(output, 2);
    PaddedInput padded(reader, frames, half, ratio > 1, format.sampleRate, outputRate);
    const bool bandLimitAfter = outputRate > format.sampleRate;
    Biquad afterLeft = Biquad::lowPass(outputRate, format.sampleRate / 2.0);
    Biquad afterRight = afterLeft;
    LagrangeInterpolator lagrange(taps);

    double p = taps * 0.5;
    for (quint64 n = 0; n < outputCount; ++n) {
        const quint64 base = quint64(p);
        padded.prepare(base + 1 - half, base + half);
        const int q = int((p - double(base)) * FractionSteps);
        double l, r;
        if (q == 0) {
            l = padded.l(base);
            r = padded.r(base);
        } else {
            const std::vector<long double> &w = lagrange.weightsAt(q / 65535.0L);
            long double sl = 0, sr = 0;
            for (int k = 0; k < taps; ++k) {
                const quint64 at = base + 1 - half + k;
                sl += w[k] * padded.l(at);
                sr += w[k] * padded.r(at);
            }
            l = double(sl);
            r = double(sr);
        }
        if (bandLimitAfter) {
            l = afterLeft.process(l);
            r = afterRight.process(r);
        }
        writer.write(toSample16(l));
        writer.write(toSample16(r));
        p += ratio;
        if (frames > 0)
            emitPassProgress(qMin(1.0, (p - half) / double(frames)), n + 1);
    }
    return writer.flush();
}

}
