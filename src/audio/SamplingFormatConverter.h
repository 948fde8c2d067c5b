// The standard sample-rate converter: biquad band limits around an 8-point Lagrange interpolator.
#pragma once

#include "audio/AbstractResampler.h"

#include <QByteArray>

namespace qel::vkpr::audio {

class Biquad;

class SamplingFormatConverter : public AbstractResampler
{
    Q_OBJECT

public:
    static constexpr int DefaultTaps = 8;

    explicit SamplingFormatConverter(ConversionControl *sharedControl = nullptr, QObject *parent = nullptr);

    // `taps` even, at least 2. A ConversionResult.
    int convert(const QString &inputPath, const QString &outputPath, int taps, quint32 outputRate);
    int convert(const QString &inputPath, const QString &outputPath, quint32 outputRate) override
    {
        return convert(inputPath, outputPath, DefaultTaps, outputRate);
    }

    // Number of output frames for `frames` input frames: the interpolator's position is a running
    // sum of the rate ratio, so the count is whatever that sum reaches, not a closed formula.
    static quint64 outputFrames(quint64 frames, double ratio, int taps);

    // Progress of phase 0..6 (each owns a share of the whole); only when the low 16 bits of
    // `counter` are zero. Throws CancelledRun once cancel is seen.
    void emitProgress(int phase, double fraction, quint64 counter);

private:
    // A ConversionResult: CannotOpenInput when the input ends early, CannotOpenOutput when the output refuses bytes.
    int run(QFile &input, QFile &output, const WaveFormat &format, int taps, quint32 outputRate, quint64 outputCount);
    // Band-limits (when asked), clamps and writes `count` interpolated frames; false when the output refuses them.
    static bool writeFrames(QFile &output, double *frames, size_t count, qint16 *scratch, bool bandLimit, Biquad &left,
                            Biquad &right);
    // Progress of the one streamed pass, spread over the shares of phases 1 to 6.
    void emitPassProgress(double fraction, quint64 counter);
};

}
