// Standard MIDI Files or older song files (SONG_KIND, set per target) converted to the keyboard's
// song format; a converted song must read back.
#include "fuzz_support.h"

#include "song/SongConverter.h"
#include "song/SongReader.h"

using namespace qel::vkpr::song;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const SongConverter::Output out = SongConverter::convertBytes(
        fuzzing::bytesOf(data, size), SongConverter::Kind::SONG_KIND, QStringLiteral("fuzz"));
    if (out.result == ConversionResult::Success) {
        SongReader reader;
        FUZZ_CHECK(reader.read(out.song));
    } else {
        FUZZ_CHECK(out.song.isEmpty());
    }
    return 0;
}
