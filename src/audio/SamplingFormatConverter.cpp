// The standard converter as one streamed pass over blocks. Every stage is causal (the low-passes
// run forward from a zero state, the interpolator looks taps/2 input frames ahead), so reading the
// input once gives the same samples as running each stage over whole-file arrays, with memory that
// does not grow with the file.
//
// Speed without changing a sample: the interpolation sums in double precision with the weights
// rounded to double, two channels per vector lane. That sum lies within a small, known distance of
// the extended-precision one; only when it comes that close to a whole number (where truncation
// could tell the two apart) is the sample summed again exactly. Going up in rate the second
// low-pass takes the interpolated values themselves, so there every sum is exact.
#include "audio/SamplingFormatConverter.h"

#include "audio/Biquad.h"
#include "audio/ConversionResult.h"
#include "audio/LagrangeInterpolator.h"

#include <QDebug>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <vector>

namespace qel::vkpr::audio {

namespace {

constexpr int PhaseStart[7] = {0, 5, 10, 20, 45, 85, 95};
constexpr int PhaseShare[7] = {5, 5, 10, 25, 40, 10, 5};
constexpr double FractionSteps = LagrangeInterpolator::Steps;
// Frames read, and frames written, per block: 128 KiB of 16-bit stereo.
constexpr size_t BlockFrames = 1 << 15;

qint16 toSample16(double v)
{
    if (v > 32767)
        return 32767;
    if (v < -32768)
        return -32768;
    return qint16(v); // toward zero
}

// The sum of w[k] * frames[2k + c] in extended precision, as the algorithm defines the sample.
double exactSum(const long double *w, const double *frames, int taps, int c)
{
    long double s = 0;
    for (int k = 0; k < taps; ++k)
        s += w[k] * frames[2 * k + c];
    return double(s);
}

// One interpolated stereo frame at a time, with the weights cached per quantised position.
class Interpolator
{
public:
    Interpolator(int taps, bool exactOnly)
        : lagrange(taps), taps(taps), exactOnly(exactOnly), boundPerTerm((taps + 4) * std::ldexp(1.0, -45))
    {
    }

    // The frame at position q / Steps past frames[2 * (taps/2 - 1)]; `frames` holds taps frames.
    void frame(const double *frames, int q, double *out)
    {
        if (q == 0) {
            out[0] = frames[2 * (taps / 2 - 1)];
            out[1] = frames[2 * (taps / 2 - 1) + 1];
            return;
        }
        const LagrangeInterpolator::Weights w = lagrange.weightsAtStep(q);
        if (exactOnly) {
            out[0] = exactSum(w.exact, frames, taps, 0);
            out[1] = exactSum(w.exact, frames, taps, 1);
            return;
        }
        double s[2] = {0, 0}, a[2] = {0, 0};
        for (int k = 0; k < taps; ++k) {
            for (int c = 0; c < 2; ++c) {
                s[c] += w.near[k] * frames[2 * k + c];
                a[c] += w.nearAbs[k] * std::fabs(frames[2 * k + c]);
            }
        }
        for (int c = 0; c < 2; ++c) {
            // Either sum is off the true one by at most about (taps + 3) roundings of sum |w x|;
            // this bound is 256 times that. All terms zero: both sums are exactly zero.
            const double bound = a[c] * boundPerTerm;
            const double f = std::fabs(s[c] - double(qint64(s[c])));
            out[c] = (f > bound && f < 1 - bound) || a[c] == 0 ? s[c] : exactSum(w.exact, frames, taps, c);
        }
    }

private:
    LagrangeInterpolator lagrange;
    const int taps;
    const bool exactOnly;
    const double boundPerTerm;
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
        const int ran = run(input, output, format, taps, outputRate, count);
        if (ran != ConversionResult::Converted) {
            output.resize(0);
            return ran;
        }
        emitProgress(6, 1.0, 0);
    } catch (const CancelledRun &) {
        output.resize(0);
        return ConversionResult::Cancelled;
    }
    return ConversionResult::Converted;
}

int SamplingFormatConverter::run(QFile &input, QFile &output, const WaveFormat &format, int taps, quint32 outputRate,
                                 quint64 outputCount)
{
    const quint64 frames = format.frames();
    const size_t half = size_t(taps / 2);
    const double ratio = double(format.sampleRate) / double(outputRate);
    const bool bandLimitBefore = ratio > 1;
    const bool bandLimitAfter = outputRate > format.sampleRate;
    Biquad beforeLeft, beforeRight;
    if (bandLimitBefore)
        beforeLeft = beforeRight = Biquad::lowPass(format.sampleRate, outputRate / 2.0);
    Biquad afterLeft = Biquad::lowPass(outputRate, format.sampleRate / 2.0);
    Biquad afterRight = afterLeft;
    Interpolator interpolate(taps, bandLimitAfter);

    // The padded input, interleaved: taps/2 zero frames, the band-limited frames rounded through
    // 32-bit float, taps/2 zero frames. `window` holds padded frames first .. first + filled - 1.
    std::vector<double> window((BlockFrames + 2 * size_t(taps)) * 2, 0.0);
    quint64 first = 0;
    size_t filled = half;
    std::vector<qint16> raw(BlockFrames * 2);
    std::vector<double> interpolated(BlockFrames * 2);
    std::vector<qint16> out(BlockFrames * 2);
    if (!input.seek(format.dataOffset))
        return ConversionResult::CannotOpenInput;
    quint64 framesRead = 0;
    bool endPadded = false;

    double p = taps * 0.5;
    quint64 n = 0;
    while (n < outputCount) {
        // Interpolate what the window covers, up to a block.
        size_t made = 0;
        while (n < outputCount && made < BlockFrames) {
            const quint64 base = quint64(p);
            if (base + half >= first + filled)
                break;
            const int q = int((p - double(base)) * FractionSteps);
            interpolate.frame(&window[2 * size_t(base + 1 - half - first)], q, &interpolated[2 * made]);
            ++made;
            p += ratio;
            ++n;
            if (frames > 0 && (n & 0xFFFF) == 0) {
                if (!writeFrames(output, interpolated.data(), made, out.data(), bandLimitAfter, afterLeft, afterRight))
                    return ConversionResult::CannotOpenOutput;
                made = 0;
                emitPassProgress(qMin(1.0, (p - half) / double(frames)), n);
            }
        }
        if (!writeFrames(output, interpolated.data(), made, out.data(), bandLimitAfter, afterLeft, afterRight))
            return ConversionResult::CannotOpenOutput;
        if (n == outputCount || made == BlockFrames)
            continue;

        // Drop what no later frame needs, then add the next block of input (or the end's zeros).
        const quint64 keepFrom = quint64(p) + 1 - half;
        if (keepFrom > first) {
            const size_t drop = size_t(qMin<quint64>(keepFrom - first, filled));
            std::copy(window.begin() + 2 * drop, window.begin() + 2 * filled, window.begin());
            filled -= drop;
            first += drop;
        }
        double *to = &window[2 * filled];
        if (framesRead < frames) {
            const size_t count = size_t(qMin<quint64>(BlockFrames, frames - framesRead));
            const qint64 bytes = qint64(count) * 4;
            if (input.read(reinterpret_cast<char *>(raw.data()), bytes) != bytes)
                return ConversionResult::CannotOpenInput;
            for (size_t i = 0; i < 2 * count; ++i)
                to[i] = double(int(qFromLittleEndian(raw[i])));
            if (bandLimitBefore)
                Biquad::processStereo(beforeLeft, beforeRight, to, count);
            for (size_t i = 0; i < 2 * count; ++i)
                to[i] = double(float(to[i]));
            filled += count;
            framesRead += count;
        } else if (!endPadded) {
            std::fill(to, to + 2 * half, 0.0);
            filled += half;
            endPadded = true;
        } else {
            return ConversionResult::Unsupported; // the count and the positions disagree; cannot happen
        }
    }
    return output.flush() ? ConversionResult::Converted : ConversionResult::CannotOpenOutput;
}

bool SamplingFormatConverter::writeFrames(QFile &output, double *frames, size_t count, qint16 *scratch, bool bandLimit,
                                          Biquad &left, Biquad &right)
{
    if (count == 0)
        return true;
    if (bandLimit)
        Biquad::processStereo(left, right, frames, count);
    for (size_t i = 0; i < 2 * count; ++i)
        scratch[i] = qToLittleEndian(toSample16(frames[i]));
    const qint64 bytes = qint64(count) * 4;
    return output.write(reinterpret_cast<const char *>(scratch), bytes) == bytes;
}

}
