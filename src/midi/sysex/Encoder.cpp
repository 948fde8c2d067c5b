// Base of every message writer: the common frame around a type-specific body.
#include "midi/sysex/Encoder.h"

#include "midi/sysex/Frame.h"

namespace qel::vkpr::sysex {

Encoder::~Encoder() = default;

void Encoder::encode(QByteArray &msg) const
{
    msg.append(char(Frame::START));
    for (unsigned char b : Frame::SIGNATURE)
        msg.append(char(b));
    msg.append(char(type_ & 0xFF));
    encodeBody(msg);
    msg.append(char(Frame::END));
}

void Encoder::encodeBody(QByteArray &) const {}

}
