// A stand-in SD card for the demo's Audio page: a card folder with a recording in its catalogue,
// and WAV files in the WAVE folder to drop onto it (one with a name longer than the card keeps).
#pragma once

#include <QString>

namespace qel::vkpr::demo {

class DemoCard
{
public:
    // Makes a WAV file in `waveFolder` and the card in `cardDirectory` (none when empty), unless they exist.
    static void fill(const QString &cardDirectory, const QString &waveFolder);
};

}
