// A MIDI byte stream cut into SysEx messages, fed in pieces of varying size.
#include "fuzz_support.h"

#include "midi/SysExFramer.h"

using qel::vkpr::midi::SysExFramer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // First byte: the length limit; second: the piece sizes.
    const int maxLength = 2 + data[0] * 4;
    const int step = 1 + data[1] % 37;
    const char *stream = reinterpret_cast<const char *>(data + 2);
    const int length = int(size) - 2;

    SysExFramer framer(maxLength);
    for (int at = 0; at < length; at += step) {
        const QList<QByteArray> messages = framer.feed(stream + at, qMin(step, length - at));
        for (const QByteArray &m : messages) {
            // Only whole messages come out: F0, data bytes, F7, within the limit.
            FUZZ_CHECK(m.size() >= 2 && m.size() <= maxLength);
            FUZZ_CHECK(quint8(m.front()) == 0xF0 && quint8(m.back()) == 0xF7);
            for (int i = 1; i + 1 < m.size(); ++i)
                FUZZ_CHECK(!(quint8(m.at(i)) & 0x80));
        }
    }
    return 0;
}
