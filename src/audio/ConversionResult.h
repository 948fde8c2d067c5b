// Result codes shared by every wave conversion.
#pragma once

namespace qel::vkpr::audio {

struct ConversionResult
{
    enum T : int {
        Converted = 0,      // the output file is complete
        NothingToDo = 1,    // the input already has the property; the output is not written
        Cancelled = 2,
        NotReadable = 3,    // not a PCM WAV file the reader accepts
        CannotOpenInput = 4,
        CannotOpenOutput = 5,
        Unsupported = 6,    // zero channels, or a bit depth other than 8, 16, 24 or 32
    };

    // A WaveFormat::read result (0, 1, 2) as a conversion result (0, 3, 4).
    static T fromReadResult(int readResult);
};

}
