// Channel, bit depth, rate and level conversions, walking the samples through bounded buffers.
#include "audio/WaveConverter.h"

#include "audio/ConversionResult.h"
#include "audio/HighQualityResampler.h"
#include "audio/SampleStreams.h"
#include "audio/SamplingFormatConverter.h"
#include "audio/WaveFormat.h"

#include <QDateTime>
#include <QFile>

#include <cmath>
#include <memory>

namespace qel::vkpr::audio {

namespace {
constexpr qint64 ProgressBytes = 1 << 20;
// Upper bound on the gain normalizePeak applies, however quiet the input.
constexpr double MaxGain = 3.5;
// WAV allows up to 65535 channels; no layout a musician drops has more than this.
constexpr int MaxChannels = 64;

bool isSupportedDepth(int bits)
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

qint64 maxSample(int bytes)
{
    // The largest positive value in `bytes` bytes: 2 gives 32767.
    return (qint64(1) << (8 * bytes - 1)) - 1;
}
}

// Progress, suspension and cancellation once per MiB of input walked.
class WaveConverter::Walk
{
public:
    // Clamped to at least 1, so an empty walk never divides by zero.
    Walk(WaveConverter &owner, qint64 total, double start = 0, double span = 1)
        : owner(owner), total(qMax<qint64>(total, 1)), start(start), span(span)
    {
    }

    // False when cancel was requested.
    bool at(qint64 walked)
    {
        if (walked < nextPoll)
            return true;
        // Moves to the next MiB boundary past `walked`: at 2.5 MiB the next poll is at 3 MiB, so a
        // jump over several boundaries polls only once.
        nextPoll = (walked / ProgressBytes + 1) * ProgressBytes;
        // Maps the walked fraction into [start, start + span], so two walks can share one progress
        // bar.
        emit owner.progress(start + span * double(walked) / double(total));
        // Returns false whenever waitWhileSuspendedThenCancelled returns true.
        return !owner.control.waitWhileSuspendedThenCancelled();
    }

private:
    WaveConverter &owner;
    const qint64 total;
    const double start;
    const double span;
    qint64 nextPoll = ProgressBytes;
};

WaveConverter::WaveConverter(QObject *parent)
    : QObject(parent), dither(quint32(QDateTime::currentMSecsSinceEpoch() % 1000) + 1)
{
}

void WaveConverter::setControlSources(ConversionControl::Source cancelSource, ConversionControl::Source suspendSource)
{
    control.setSources(std::move(cancelSource), std::move(suspendSource));
}

int WaveConverter::open(const QString &inputPath, const QString &outputPath, QFile &input, QFile &output)
{
    input.setFileName(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        return ConversionResult::CannotOpenInput;
    output.setFileName(outputPath);
    // Truncate discards any existing content of the output file.
    if (!output.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return ConversionResult::CannotOpenOutput;
    return ConversionResult::Converted;
}

int WaveConverter::walkFrames(const QString &inputPath, const QString &outputPath, const WaveFormat &format,
                             int outBits, int outChannels, const FrameWriter &writeFrame)
{
    const int s = format.bytesPerSample();
    const quint32 frames = format.frames();
    // Bytes per output frame, for example 3 × 2 = 6 for 24-bit stereo.
    const quint64 outFrameBytes = quint64((outBits + 7) / 8) * quint64(outChannels);
    const quint64 outSize = quint64(frames) * outFrameBytes;
    // Frames may carry padding after their samples; the walk goes frame by frame.
    const qint64 padding = qint64(format.blockAlign) - qint64(format.channels) * s;
    // The header's size and byte rate are 32-bit: an output they cannot describe is not written.
    if (outSize > 0xFFFFFFFFull - WaveFormat::CanonicalHeaderSize || outFrameBytes * format.sampleRate > 0xFFFFFFFFull
        || padding < 0 || format.channels > MaxChannels)
        return ConversionResult::Unsupported;
    QFile input, output;
    const int opened = open(inputPath, outputPath, input, output);
    if (opened != ConversionResult::Converted)
        return opened;
    // The header goes first; the writer then appends the samples at the file's current position.
    if (output.write(WaveFormat::canonicalHeader(quint32(outSize), format.sampleRate, quint16(outBits),
                                                 quint16(outChannels)))
        != WaveFormat::CanonicalHeaderSize)
        return ConversionResult::CannotOpenOutput;

    // Progress and the reader's region both count whole frames, padding included.
    const qint64 walkedBytes = qint64(frames) * format.blockAlign;
    SampleReader reader(input, format.dataOffset, qint64(format.dataOffset) + walkedBytes, s);
    SampleWriter writer(output, (outBits + 7) / 8);
    Walk walk(*this, walkedBytes);
    qint64 frame[MaxChannels];
    for (quint32 f = 0; f < frames; ++f) {
        for (int c = 0; c < format.channels; ++c) {
            // Zeroed before each read, so a sample past the end of a short file becomes silence.
            // The read's result is ignored, so the output still holds every frame its header
            // announces.
            frame[c] = 0;
            reader.read(frame[c]);
        }
        if (padding)
            reader.readBytes(padding);
        writeFrame(frame, writer);
        if (!walk.at(reader.pos() - format.dataOffset)) {
            // A cancelled conversion leaves an empty output file instead of a partial one.
            output.resize(0);
            return ConversionResult::Cancelled;
        }
    }
    // The writer's destructor would also flush, but only this call reports a failed write.
    if (!writer.flush())
        return ConversionResult::CannotOpenOutput;
    emit progress(1.0);
    return ConversionResult::Converted;
}

int WaveConverter::convertChannelsToStereo(const QString &inputPath, const QString &outputPath)
{
    WaveFormat format;
    const int read = format.read(inputPath);
    if (read != WaveFormat::Accepted)
        return ConversionResult::fromReadResult(read);
    // SampleReader decodes at most 4-byte samples.
    if (format.channels == 0 || format.bytesPerSample() > 4)
        return ConversionResult::Unsupported;
    if (format.channels == 2)
        return ConversionResult::NothingToDo;
    // Mono goes to both sides; of more channels the first two are kept.
    const int right = format.channels == 1 ? 0 : 1;
    return walkFrames(inputPath, outputPath, format, format.bitsPerSample, 2,
                      [right](const qint64 *frame, SampleWriter &writer) {
                          writer.write(frame[0]);
                          writer.write(frame[right]);
                      });
}

int WaveConverter::narrow(qint64 value, int shift, qint64 low, qint64 high)
{
    // Rectangular dither of one step before rounding: unbiased, and exact values stay exact.
    const double d = double(dither() % 32768) / 32768.0 - 0.5;
    // ldexp divides by 2^shift and d lies in [−0.5, 0.5). For shift 8, value 256 gives 1.0 + d +
    // 0.5 in [1, 2), which floors to 1. Value 384 (1.5) floors to 1 or 2 depending on d.
    const double y = std::floor(std::ldexp(double(value), -shift) + d + 0.5);
    // Clamps the rounded value to the target depth's range.
    return qint64(qBound(double(low), y, double(high)));
}

int WaveConverter::convertBitsPerSample(const QString &inputPath, const QString &outputPath, int targetBits)
{
    WaveFormat format;
    const int read = format.read(inputPath);
    if (read != WaveFormat::Accepted)
        return ConversionResult::fromReadResult(read);
    if (format.bitsPerSample == targetBits)
        return ConversionResult::NothingToDo;
    if (!isSupportedDepth(format.bitsPerSample) || !isSupportedDepth(targetBits) || format.channels == 0)
        return ConversionResult::Unsupported;
    const int t = targetBits / 8;
    // Negative when widening: 16 to 24 bits gives −8, so 794 multiplies by 256, which needs no
    // rounding.
    const int shift = 8 * (format.bytesPerSample() - t);
    const qint64 high = maxSample(t);
    const qint64 low = -high - 1;
    const int channels = format.channels;
    return walkFrames(inputPath, outputPath, format, targetBits, channels,
                      [this, channels, shift, low, high](const qint64 *frame, SampleWriter &writer) {
                          for (int c = 0; c < channels; ++c) {
                              const qint64 v = frame[c];
                              writer.write(shift < 0 ? v * (qint64(1) << -shift) : narrow(v, shift, low, high));
                          }
                      });
}

int WaveConverter::convertSamplingRate(const QString &inputPath, const QString &outputPath, quint32 targetRate)
{
    WaveFormat format;
    const int read = format.read(inputPath);
    if (read != WaveFormat::Accepted)
        return ConversionResult::fromReadResult(read);
    if (format.sampleRate == targetRate)
        return ConversionResult::NothingToDo;
    std::unique_ptr<AbstractResampler> resampler;
    // Both resamplers get this object's control, so cancel and suspend reach them.
    if (resamplingQuality == ResamplingQuality::High)
        resampler = std::make_unique<HighQualityResampler>(&control);
    else
        resampler = std::make_unique<SamplingFormatConverter>(&control);
    // A direct connection forwards the resampler's progress synchronously from the thread that
    // runs the conversion.
    connect(resampler.get(), &AbstractResampler::progress, this, &WaveConverter::progress, Qt::DirectConnection);
    return resampler->convert(inputPath, outputPath, targetRate);
}

int WaveConverter::normalizePeak(const QString &inputPath, const QString &outputPath)
{
    WaveFormat format;
    const int read = format.read(inputPath);
    if (read != WaveFormat::Accepted)
        return ConversionResult::fromReadResult(read);
    const int s = format.bytesPerSample();
    // The output gets a canonical header, whose byte rate must fit its 32 bits.
    if (s > 4 || quint64(format.channels) * quint64(s) * format.sampleRate > 0xFFFFFFFFull)
        return ConversionResult::Unsupported;
    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        return ConversionResult::CannotOpenInput;

    const qint64 from = format.dataOffset;
    // Rounds the data size down to whole samples, so a trailing partial sample is left out.
    const qint64 to = from + qint64(format.dataSize / s) * s;
    const qint64 fullScale = maxSample(s);
    qint64 peak = 0;
    {
        SampleReader reader(input, from, to, s);
        // The peak scan reports progress 0 to 0.5; the rewrite at 860 reports 0.5 to 1.
        Walk walk(*this, to - from, 0.0, 0.5);
        for (qint64 v = 0; reader.read(v);) {
            const qint64 magnitude = v < 0 ? -v : v;
            // A full-scale negative sample cannot be made louder without clipping.
            if (magnitude > fullScale)
                return ConversionResult::NothingToDo;
            peak = qMax(peak, magnitude);
            if (!walk.at(reader.pos() - from))
                return ConversionResult::Cancelled;
        }
    }
    // An all-silent input has no level to normalise.
    if (peak == 0)
        return ConversionResult::NothingToDo;

    QFile output(outputPath);
    if (!output.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return ConversionResult::CannotOpenOutput;
    // The samples go right after a canonical header, wherever the input had its data.
    if (!output.resize(WaveFormat::CanonicalHeaderSize + qint64(format.dataSize))
        || output.write(format.canonicalHeader()) != WaveFormat::CanonicalHeaderSize)
        return ConversionResult::CannotOpenOutput;
    // For example, at 16 bits a peak of 16384 gives about 2.0, while a peak of 1000 would give
    // 32.8 and is capped at 3.5.
    const double gain = qMin(double(fullScale) / double(peak), MaxGain);
    SampleReader reader(input, from, to, s);
    SampleWriter writer(output, s);
    Walk walk(*this, to - from, 0.5, 0.5);
    for (qint64 v = 0; reader.read(v);) {
        // Since gain ≤ fullScale / peak, every scaled magnitude stays within full scale; the
        // conversion truncates toward zero.
        writer.write(qint64(double(v) * gain));
        if (!walk.at(reader.pos() - from)) {
            // Cancelling the second pass also leaves an empty output.
            output.resize(0);
            return ConversionResult::Cancelled;
        }
    }
    if (!writer.flush())
        return ConversionResult::CannotOpenOutput;
    emit progress(1.0);
    return ConversionResult::Converted;
}

}
