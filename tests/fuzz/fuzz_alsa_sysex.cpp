// Sequencer events as the ALSA input delivers them: SysEx fragments mixed with other events and
// queue overruns, joined into whole messages.
#include "fuzz_support.h"

#include "midi/backend/AlsaSysExAssembler.h"

using qel::vkpr::midi::AlsaSysExAssembler;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    AlsaSysExAssembler assembler(512);
    size_t at = 0;
    // Each record: a control byte, then (for a SysEx fragment) that many bytes.
    while (at < size) {
        const uint8_t control = data[at++];
        if (control == 0xFF) {
            assembler.overrun();
        } else if (control >= 0xC0) {
            assembler.otherEvent(control - 0xC0);
        } else {
            const size_t n = qMin<size_t>(control, size - at);
            const QList<QByteArray> messages = assembler.sysExEvent(reinterpret_cast<const char *>(data + at), int(n));
            at += n;
            for (const QByteArray &m : messages) {
                FUZZ_CHECK(m.size() >= 2 && m.size() <= 512);
                FUZZ_CHECK(quint8(m.front()) == 0xF0 && quint8(m.back()) == 0xF7);
            }
        }
    }
    return 0;
}
