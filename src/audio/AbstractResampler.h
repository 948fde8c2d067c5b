// Base of the sample-rate converters: 16-bit stereo WAV in, 16-bit stereo WAV at another rate out.
#pragma once

#include "audio/ConversionControl.h"
#include "audio/WaveFormat.h"

#include <QObject>
#include <QString>

class QFile;

namespace qel::vkpr::audio {

class AbstractResampler : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(AbstractResampler)

public:
    // With `sharedControl` the converter obeys its owner's cancel and suspend flags as well.
    explicit AbstractResampler(ConversionControl *sharedControl = nullptr, QObject *parent = nullptr);

    // A ConversionResult. Cancelling leaves the output empty.
    virtual int convert(const QString &inputPath, const QString &outputPath, quint32 outputRate) = 0;

signals:
    void progress(double fraction);

public slots:
    void cancel();
    void suspendChangeRequired(bool suspended);

protected:
    // Thrown at a progress point once cancel is seen; caught inside convert().
    struct CancelledRun
    {
    };

    // Emits `fraction`, then waits while suspended; throws CancelledRun when cancel was requested.
    void reportAndPoll(double fraction);
    // Reads and checks the input; ConversionResult::Converted when it is 16-bit stereo PCM.
    static int readInput(const QString &path, WaveFormat &format);
    // Opens (truncating) the output and writes the canonical header; false when either fails.
    static bool startOutput(QFile &output, quint32 dataSize, quint32 sampleRate);

    ConversionControl ownControl;
    ConversionControl &control;
};

}
