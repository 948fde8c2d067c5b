/*
 * Turns a raw SysEx message into a fixed-size log entry. It keeps either the whole message or its
 * head and tail. For a message in the keyboard's frame, it then reads the type, category,
 * parameter id and area index, and resolves the area against the current keyboard profile. Fields
 * that cannot be read keep their -1 or null defaults.
 */
#include "comm/MidiLogEntry.h"

#include "data/DataCategory.h"
#include "data/DrawbarDataCategory.h"
#include "data/KeyboardInfo.h"
#include "midi/sysex/Frame.h"
#include "midi/sysex/MessageType.h"

#include <cstring>

namespace qel::vkpr::comm {

namespace {
using sysex::Frame;
using sysex::MessageType;

// Header ends: category, kind and area end at offset 10; the parameter header at offset 24.
constexpr int BlockHeaderEnd = 10;
constexpr int ParameterHeaderEnd = 24;
constexpr int AreaOffset = 8;
constexpr int ParameterIdOffset = 18;

int value14(const QByteArray &m, int offset)
{
    // Two 7-bit bytes, low byte first: 0x05 then 0x01 give 5 + (1 << 7) = 133.
    return (quint8(m.at(offset)) & 0x7F) | ((quint8(m.at(offset + 1)) & 0x7F) << 7);
}

bool inOurFrame(const QByteArray &m)
{
    // The message must have the minimum length, the start byte and the signature bytes at their
    // offset; any other message is logged without fields.
    return m.size() >= Frame::MIN_LENGTH && quint8(m.at(0)) == Frame::START
           && std::memcmp(m.constData() + Frame::SIGNATURE_OFFSET, Frame::SIGNATURE, sizeof Frame::SIGNATURE) == 0;
}

bool namesBlock(int type)
{
    // These are the block types whose header carries a category and an area; any other
    // non-parameter type is logged with its type only.
    switch (type) {
    case MessageType::HBR:
    case MessageType::HBS:
    case MessageType::ACK:
    case MessageType::RJC:
    case MessageType::ESS:
    case MessageType::EBS:
        return true;
    default:
        return false;
    }
}

// The category as the user knows it on this keyboard: drawbar organ settings share the tone number
// from their first index upwards.
const data::DataCategory *knownCategory(const data::KeyboardInfo *profile, int number, int areaIndex)
{
    const data::DataCategory *category = data::DataCategory::categoryForNumber(number);
    if (!profile || !category || !profile->holds(category))
        return nullptr;
    const data::DataCategory *drawbar = data::DrawbarDataCategory::instance();
    // When the number is the drawbar's and the index is at or past the drawbar's first area, the
    // drawbar category is named instead of the one categoryForNumber() gives.
    if (drawbar->number() == number && profile->holds(drawbar) && areaIndex >= profile->firstAreaIndex(drawbar))
        return drawbar;
    return category;
}
}

MidiLogEntry MidiLogEntry::capture(bool sent, const QByteArray &message, qint64 msecsSinceEpoch)
{
    MidiLogEntry entry;
    entry.sent = sent;
    entry.msecsSinceEpoch = msecsSinceEpoch;
    entry.length = int(message.size());
    const auto *raw = reinterpret_cast<const unsigned char *>(message.constData());
    // Example: a 200-byte message keeps bytes 0–23 and 194–199, so kept is 30; isCut() tells this
    // form apart from a whole message.
    if (entry.length <= KeptWhole) {
        std::memcpy(entry.bytes.data(), raw, size_t(entry.length));
        entry.kept = quint8(entry.length);
    } else {
        std::memcpy(entry.bytes.data(), raw, HeadBytes);
        std::memcpy(entry.bytes.data() + HeadBytes, raw + entry.length - TailBytes, TailBytes);
        entry.kept = HeadBytes + TailBytes;
    }

    if (!inOurFrame(message))
        return entry;
    entry.type = quint8(message.at(Frame::TYPE_OFFSET));
    const bool parameter = entry.type == MessageType::IPR || entry.type == MessageType::IPS;
    // A short message of a naming type has lost its fields; show it without them.
    if (parameter ? entry.length <= ParameterHeaderEnd : !namesBlock(entry.type) || entry.length <= BlockHeaderEnd)
        return entry;
    entry.category = quint8(message.at(Frame::BODY_OFFSET));
    if (parameter)
        entry.parameter = qint16(value14(message, ParameterIdOffset));
    // The system category has no areas.
    if (entry.category == 0)
        return entry;
    const int index = value14(message, AreaOffset);
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    entry.named = knownCategory(profile, entry.category, index);
    // `profile` is non-null whenever `named` is, because knownCategory() returns null without a
    // profile; otherwise the raw wire index is kept.
    entry.area = entry.named ? profile->areaNumber(entry.named, index) : index;
    return entry;
}

}
