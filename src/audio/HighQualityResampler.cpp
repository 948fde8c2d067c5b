// libsoxr at its "high quality" recipe (20-bit precision, linear phase), 16-bit in and out with
// its TPDF dither on the way out; the output length is known only at the end, so the header is
// written again then.
#include "audio/HighQualityResampler.h"

#include "audio/ConversionResult.h"

#include <QFile>

#include <soxr.h>

#include <memory>
#include <vector>

namespace qel::vkpr::audio {

namespace {
// 32768 frames per read; at 4 bytes a frame (two 16-bit channels) that is 128 KiB of input.
// Progress is reported at most once every 1/64 of the input.
constexpr size_t BlockFrames = 1 << 15;
constexpr double ProgressStep = 1.0 / 64;

struct SoxrDeleter
{
    void operator()(soxr_t s) const { soxr_delete(s); }
};
}

HighQualityResampler::HighQualityResampler(ConversionControl *sharedControl, QObject *parent)
    : AbstractResampler(sharedControl, parent)
{
}

int HighQualityResampler::convert(const QString &inputPath, const QString &outputPath, quint32 outputRate)
{
    WaveFormat format;
    const int checked = readInput(inputPath, format);
    if (checked != ConversionResult::Converted)
        return checked;
    // A zero output rate is rejected before the output file is created.
    if (outputRate == 0)
        return ConversionResult::Unsupported;
    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        return ConversionResult::CannotOpenInput;
    QFile output(outputPath);
    // The header written here is replaced at the end, once framesWritten gives the real data size.
    if (!startOutput(output, 0, outputRate))
        return ConversionResult::CannotOpenOutput;

    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    // The deleter frees the resampler on every return, the cancellation path included.
    std::unique_ptr<soxr, SoxrDeleter> soxr(
        soxr_create(format.sampleRate, outputRate, 2, &error, &io, &quality, &runtime));
    if (error || !soxr)
        return ConversionResult::Unsupported;

    const quint64 frames = format.frames();
    // Room for one block's output at the rate ratio plus 64 frames of slack; for 22050 to 44100 Hz
    // that is 65536 + 64 = 65600 frames.
    const size_t outBlock = size_t(double(BlockFrames) * outputRate / format.sampleRate) + 64;
    std::vector<qint16> out(outBlock * 2);
    quint64 framesRead = 0;
    quint64 framesWritten = 0;
    double nextReport = 0;
    // readFailed separates a bad or short input from a failed write when the result is chosen
    // below.
    bool readFailed = !input.seek(format.dataOffset);
    bool ok = !readFailed;
    try {
        reportAndPoll(0.0);
        bool inputDone = false;
        while (ok) {
            QByteArray block;
            if (!inputDone) {
                // Once all frames are read, the next pass leaves block empty, which starts the
                // flush.
                const quint64 want = qMin<quint64>(BlockFrames, frames - framesRead);
                block = input.read(qint64(want) * 4);
                if (block.size() != qint64(want) * 4) {
                    ok = false;
                    readFailed = true;
                    break;
                }
                framesRead += want;
                inputDone = framesRead == frames;
            }
            // A null input marks the end and lets the resampler give out its tail.
            const bool flushing = block.isEmpty();
            size_t offered = size_t(block.size() / 4);
            const char *data = block.constData();
            do {
                size_t used = 0, produced = 0;
                // soxr may take only part of the offered frames; the loop offers the rest until
                // none are left, or, while flushing, keeps calling until nothing more comes out.
                error = soxr_process(soxr.get(), flushing ? nullptr : data, offered, &used, out.data(), outBlock,
                                     &produced);
                if (error)
                    break;
                data += used * 4;
                offered -= used;
                const qint64 bytes = qint64(produced) * 4;
                if (output.write(reinterpret_cast<const char *>(out.data()), bytes) != bytes) {
                    ok = false;
                    break;
                }
                framesWritten += produced;
                if (flushing && produced == 0)
                    break;
            } while (offered > 0 || flushing);
            if (error || !ok || flushing)
                break;
            const double fraction = frames ? double(framesRead) / double(frames) : 1.0;
            if (fraction >= nextReport) {
                // Capped below 1.0 so that completion is reported only after the flush;
                // reportAndPoll is where a cancel surfaces, as a CancelledRun caught below.
                reportAndPoll(qMin(fraction, 0.99));
                nextReport = fraction + ProgressStep;
            }
        }
        if (!error && ok)
            reportAndPoll(1.0);
    } catch (const CancelledRun &) {
        // A cancelled run leaves an empty output file rather than a partial one.
        output.resize(0);
        return ConversionResult::Cancelled;
    }
    const QByteArray header = WaveFormat::canonicalHeader(quint32(framesWritten * 4), outputRate, 16, 2);
    // Any failure empties the output; a soxr error wins over the I/O causes, which readFailed then
    // tells apart.
    if (!ok || error || !output.seek(0) || output.write(header) != header.size()) {
        output.resize(0);
        if (error)
            return ConversionResult::Unsupported;
        return readFailed ? ConversionResult::CannotOpenInput : ConversionResult::CannotOpenOutput;
    }
    return ConversionResult::Converted;
}

}
