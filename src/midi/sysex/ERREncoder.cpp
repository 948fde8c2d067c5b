// ERR: reports a receive failure so that the keyboard may repeat its last message.
#include "midi/sysex/ERREncoder.h"

#include "midi/sysex/MessageType.h"

namespace qel::vkpr::sysex {

ERREncoder::ERREncoder(int code) : Encoder(MessageType::ERR), code_(code) {}

ERREncoder::~ERREncoder() = default;

void ERREncoder::encodeBody(QByteArray &msg) const
{
    msg.append(char(code_ & 0xFF));
}

}
