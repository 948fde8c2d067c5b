// Which sample-rate converter a conversion uses.
#pragma once

#include <QString>

namespace qel::vkpr::audio {

enum class ResamplingQuality { Standard, High };

// "standard" / "high"; false for any other text.
inline bool parseResamplingQuality(const QString &text, ResamplingQuality &quality)
{
    if (text.compare(QLatin1String("standard"), Qt::CaseInsensitive) == 0)
        quality = ResamplingQuality::Standard;
    else if (text.compare(QLatin1String("high"), Qt::CaseInsensitive) == 0)
        quality = ResamplingQuality::High;
    else
        return false;
    return true;
}

}
