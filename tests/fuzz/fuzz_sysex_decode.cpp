// Keyboard replies as they reach the message readers: any bytes, one whole message per input.
#include "fuzz_support.h"

#include "comm/MidiLogEntry.h"
#include "comm/MidiLogLine.h"
#include "data/KeyboardInfo.h"
#include "data/Profile09Info.h"

#include "midi/sysex/Decoder.h"
#include "midi/sysex/HBSDecoder.h"
#include "midi/sysex/IPREncoder.h"
#include "midi/sysex/IPSDecoder.h"
#include "midi/sysex/MessageType.h"
#include "midi/sysex/msg_error.h"

using namespace qel::vkpr::sysex;

namespace {

void decodeHbs(const QByteArray &msg)
{
    HBSDecoder decoder;
    try {
        decoder.decode(msg);
    } catch (const msg_error &) {
        return;
    }
    // 7-bit packing: a piece never unpacks to more bytes than the message carries.
    FUZZ_CHECK(decoder.data().size() < msg.size());
}

void decodeIps(const QByteArray &msg, const QByteArray &request)
{
    IPSDecoder decoder;
    if (!request.isEmpty())
        decoder.setRequest(request);
    try {
        decoder.decode(msg);
    } catch (const msg_error &) {
        FUZZ_CHECK(decoder.values().isEmpty());
        return;
    }
    // A reply carries at least one value (parameters of width 0 carry values without bytes).
    FUZZ_CHECK(!decoder.values().isEmpty());
}

// The MIDI log and the trace read every message too, on a keyboard whose tone numbers also name
// drawbar organ areas.
void logLine(const QByteArray &msg)
{
    using qel::vkpr::comm::MidiLogEntry;
    using qel::vkpr::comm::MidiLogLine;
    qel::vkpr::data::KeyboardInfo::setCurrentProfile(qel::vkpr::data::Profile09Info::instance());
    const MidiLogEntry entry = MidiLogEntry::capture(false, msg, 0);
    FUZZ_CHECK(MidiLogLine::length(entry) == QString::number(msg.size()));
    // Whole: two digits and a blank per byte; cut: the kept bytes and the mark.
    const QString bytes = MidiLogLine::bytes(entry);
    FUZZ_CHECK(entry.isCut() ? bytes.size() == 3 * entry.kept + 1 : bytes.size() == qMax(0, 3 * msg.size() - 1));
    FUZZ_CHECK(MidiLogLine::text(entry).endsWith(bytes));
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray msg = fuzzing::bytesOf(data, size);
    try {
        Decoder::getType(msg);
    } catch (const msg_error &) {
    }
    decodeHbs(msg);
    decodeIps(msg, {});
    // A reply matched against the request it answers: the message's own header, and a model name read.
    if (msg.size() > 5) {
        QByteArray own = msg.left(24);
        own[5] = char(MessageType::IPR);
        decodeIps(msg, own);
    }
    IPREncoder modelName(0, 0);
    modelName.setLength(15);
    QByteArray request;
    modelName.encode(request);
    decodeIps(msg, request);
    logLine(msg);
    return 0;
}
