// The high-quality sample-rate converter: a steep linear-phase resampler from libsoxr, streamed.
#pragma once

#include "audio/AbstractResampler.h"

namespace qel::vkpr::audio {

class HighQualityResampler : public AbstractResampler
{
    Q_OBJECT

public:
    explicit HighQualityResampler(ConversionControl *sharedControl = nullptr, QObject *parent = nullptr);

    int convert(const QString &inputPath, const QString &outputPath, quint32 outputRate) override;
};

}
