// WAV files as the copy to the card reads them: the chunk walk, then the conversions the copy chains
// (to stereo, to 16 bits, to the card's rate) and the level normalisation of an export, each output
// read back. Inputs are small, so a header may claim anything about the little data that follows.
#include "fuzz_support.h"

#include "audio/ConversionResult.h"
#include "audio/WaveConverter.h"
#include "audio/WaveFormat.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

using namespace qel::vkpr;
using audio::ConversionResult;
using audio::WaveFormat;

namespace {

QTemporaryDir *work = nullptr;

QString path(const char *name)
{
    return work->filePath(QString::fromLatin1(name));
}

// Reads back a conversion's output: complete, and with the property the conversion promised.
WaveFormat readBack(const QString &file)
{
    WaveFormat out;
    FUZZ_CHECK(out.read(file) == WaveFormat::Accepted);
    FUZZ_CHECK(QFile(file).size() == qint64(out.dataOffset) + out.dataSize);
    return out;
}

}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startApplication();
    // Memory-backed when there is one: every input is written and converted through files.
    const QString shm = QStringLiteral("/dev/shm");
    work = new QTemporaryDir(QFile::exists(shm) ? shm + QStringLiteral("/vk-fuzz-wav-XXXXXX") : QString());
    return work->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    WaveFormat format;
    if (format.read(buffer) != WaveFormat::Accepted)
        return 0;
    FUZZ_CHECK(format.channels > 0 && format.sampleRate > 0 && format.blockAlign > 0 && format.bitsPerSample > 0);
    FUZZ_CHECK(qint64(format.dataOffset) + format.dataSize <= bytes.size());
    FUZZ_CHECK(format.dataSize == 0 || format.dataEnd == format.dataOffset + format.dataSize - 1);

    // Where the header is a plain one, its canonical form describes the same audio.
    const quint64 frameBytes = quint64(format.channels) * quint64(format.bytesPerSample());
    if (format.blockAlign == frameBytes && frameBytes * format.sampleRate <= 0xFFFFFFFFu) {
        QBuffer canonical;
        canonical.setData(format.canonicalHeader() + bytes.mid(int(format.dataOffset), int(format.dataSize)));
        canonical.open(QIODevice::ReadOnly);
        WaveFormat again;
        FUZZ_CHECK(again.read(canonical) == WaveFormat::Accepted);
        FUZZ_CHECK(again.channels == format.channels && again.sampleRate == format.sampleRate
                   && again.bitsPerSample == format.bitsPerSample && again.dataSize == format.dataSize
                   && again.dataOffset == quint32(WaveFormat::CanonicalHeaderSize));
    }

    QFile input(path("in.wav"));
    if (!input.open(QIODevice::WriteOnly | QIODevice::Truncate) || input.write(bytes) != bytes.size())
        return 0;
    input.close();

    audio::WaveConverter converter;
    converter.setDitherSeed(1);
    QString current = input.fileName();
    const quint64 frames = format.frames();
    quint64 currentFrames = frames;
    int r = converter.convertChannelsToStereo(current, path("stereo.wav"));
    FUZZ_CHECK(r == ConversionResult::Converted || r == ConversionResult::NothingToDo || r == ConversionResult::Unsupported);
    if (r == ConversionResult::Unsupported)
        return 0;
    if (r == ConversionResult::Converted) {
        const WaveFormat stereo = readBack(path("stereo.wav"));
        FUZZ_CHECK(stereo.channels == 2 && stereo.frames() == frames);
        current = path("stereo.wav");
    }
    // A depth the converters do not take (17 bits, say) is refused by whichever step looks at it.
    r = converter.convertBitsPerSample(current, path("16bit.wav"), 16);
    FUZZ_CHECK(r == ConversionResult::Converted || r == ConversionResult::NothingToDo || r == ConversionResult::Unsupported);
    if (r == ConversionResult::Unsupported)
        return 0;
    if (r == ConversionResult::Converted) {
        const WaveFormat deep = readBack(path("16bit.wav"));
        FUZZ_CHECK(deep.bitsPerSample == 16 && deep.frames() == frames);
        current = path("16bit.wav");
    }
    // The rate conversion only where its output stays small: a header may claim 1 frame a second.
    constexpr quint32 CardRate = 44100;
    if (frames * CardRate / format.sampleRate < 200000) {
        // The resampler takes only what the steps before make (16-bit stereo, 4-byte frames) and
        // refuses a header that claims those with another frame size.
        r = converter.convertSamplingRate(current, path("rate.wav"), CardRate);
        FUZZ_CHECK(r == ConversionResult::Converted || r == ConversionResult::NothingToDo || r == ConversionResult::Unsupported);
        if (r == ConversionResult::Unsupported)
            return 0;
        if (r == ConversionResult::Converted) {
            const WaveFormat rate = readBack(path("rate.wav"));
            FUZZ_CHECK(rate.sampleRate == CardRate);
            current = path("rate.wav");
            currentFrames = rate.frames();
        }
    }
    r = converter.normalizePeak(current, path("level.wav"));
    FUZZ_CHECK(r == ConversionResult::Converted || r == ConversionResult::NothingToDo || r == ConversionResult::Unsupported);
    if (r == ConversionResult::Converted)
        FUZZ_CHECK(readBack(path("level.wav")).frames() == currentFrames);
    return 0;
}
