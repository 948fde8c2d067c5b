// Shared checks, output start and cancel polling of the sample-rate converters.
#include "audio/AbstractResampler.h"

#include "audio/ConversionResult.h"

#include <QFile>

namespace qel::vkpr::audio {

// control refers to the caller's ConversionControl when one is given, else to ownControl; a shared
// one must outlive this converter.
AbstractResampler::AbstractResampler(ConversionControl *sharedControl, QObject *parent)
    : QObject(parent), control(sharedControl ? *sharedControl : ownControl)
{
}

void AbstractResampler::cancel()
{
    control.cancel();
}

void AbstractResampler::suspendChangeRequired(bool suspended)
{
    control.setSuspended(suspended);
}

void AbstractResampler::reportAndPoll(double fraction)
{
    // Progress goes out before blocking, so a suspended converter has already reported where it
    // stopped; the throw unwinds out of the conversion loop.
    emit progress(fraction);
    if (control.waitWhileSuspendedThenCancelled())
        throw CancelledRun();
}

int AbstractResampler::readInput(const QString &path, WaveFormat &format)
{
    const int read = format.read(path);
    if (read != WaveFormat::Accepted)
        return ConversionResult::fromReadResult(read);
    // Only 16-bit stereo with 4-byte frames passes; a 16-bit mono file (blockAlign 2) or 24-bit
    // stereo gives Unsupported.
    if (format.bitsPerSample != 16 || format.channels != 2 || format.blockAlign != 4)
        return ConversionResult::Unsupported;
    return ConversionResult::Converted;
}

bool AbstractResampler::startOutput(QFile &output, quint32 dataSize, quint32 sampleRate)
{
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray header = WaveFormat::canonicalHeader(dataSize, sampleRate, 16, 2);
    // A short write of the header counts as failure.
    return output.write(header) == header.size();
}

}
