// Base of every message reader: frame checks around a type-specific body check and parse.
#include "midi/sysex/Decoder.h"

#include "midi/sysex/Frame.h"
#include "midi/sysex/msg_error.h"

namespace qel::vkpr::sysex {

// A pure virtual destructor still needs this body, because every derived destructor calls it.
Decoder::~Decoder() = default;

void Decoder::decode(const QByteArray &msg)
{
    checkHeader(msg);
    // Body checks run before parse, so parse may rely on what they verified, such as a minimum
    // length.
    checkBody(msg);
    checkFooter(msg);
    parse(msg);
}

int Decoder::getType(const QByteArray &msg)
{
    if (msg.size() <= Frame::TYPE_OFFSET)
        throw msg_error(msg_error::Malformed);
    return quint8(msg.at(Frame::TYPE_OFFSET));
}

void Decoder::checkHeader(const QByteArray &msg)
{
    // Needs 5 bytes for the reads of byte 0 and of signature bytes 1-4.
    if (msg.size() < Frame::TYPE_OFFSET || quint8(msg.at(0)) != Frame::START)
        throw msg_error(msg_error::Malformed);
    for (int i = 0; i < int(sizeof(Frame::SIGNATURE)); ++i) {
        if (quint8(msg.at(Frame::SIGNATURE_OFFSET + i)) != Frame::SIGNATURE[i])
            throw msg_error(msg_error::Malformed);
    }
}

void Decoder::checkFooter(const QByteArray &msg)
{
    // The empty check keeps msg.size() - 1 from reading index -1.
    if (msg.isEmpty() || quint8(msg.at(msg.size() - 1)) != Frame::END)
        throw msg_error(msg_error::Malformed);
}

}
