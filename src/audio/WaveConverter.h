// The conversions that bring a WAV file into the card's format, and the level normalisation of
// recordings. Each reads one file, writes another and returns a ConversionResult.
#pragma once

#include "audio/ConversionControl.h"
#include "audio/ResamplingQuality.h"

#include <QObject>
#include <QString>

#include <functional>
#include <random>

class QFile;

namespace qel::vkpr::audio {

struct WaveFormat;
class SampleWriter;

class WaveConverter : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(WaveConverter)

public:
    explicit WaveConverter(QObject *parent = nullptr);

    // The owner's cancel and suspend state, polled beside this object's own flags.
    void setControlSources(ConversionControl::Source cancelSource, ConversionControl::Source suspendSource);
    void setResamplingQuality(ResamplingQuality quality) { resamplingQuality = quality; }
    ResamplingQuality quality() const { return resamplingQuality; }
    // The dither generator's seed (seeded from the clock at construction).
    void setDitherSeed(quint32 seed) { dither.seed(seed); }

    int convertChannelsToStereo(const QString &inputPath, const QString &outputPath);
    int convertBitsPerSample(const QString &inputPath, const QString &outputPath, int targetBits);
    int convertSamplingRate(const QString &inputPath, const QString &outputPath, quint32 targetRate);
    int normalizePeak(const QString &inputPath, const QString &outputPath);

    bool isCancelRequested() const { return control.isCancelRequested(); }

signals:
    void progress(double current);

public slots:
    void cancel() { control.cancel(); }
    void suspendChangeRequired(bool suspended) { control.setSuspended(suspended); }

private:
    class Walk;
    // Writes the samples of one input frame (all its channels).
    using FrameWriter = std::function<void(const qint64 *frame, SampleWriter &writer)>;
    // Opens both files; a ConversionResult other than Converted on failure.
    int open(const QString &inputPath, const QString &outputPath, QFile &input, QFile &output);
    // The walk shared by the channel and depth conversions: a canonical header for the output's
    // depth and channels, then every input frame through `writeFrame`, with progress and cancel.
    int walkFrames(const QString &inputPath, const QString &outputPath, const WaveFormat &format, int outBits,
                   int outChannels, const FrameWriter &writeFrame);
    int narrow(qint64 value, int shift, qint64 low, qint64 high);

    ConversionControl control;
    ResamplingQuality resamplingQuality = ResamplingQuality::Standard;
    std::minstd_rand dither;
};

}
