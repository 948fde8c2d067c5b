// SBS: opens a bulk exchange and announces the direction of its data.
#include "midi/sysex/SBSEncoder.h"

#include "midi/sysex/MessageType.h"

namespace qel::vkpr::sysex {

SBSEncoder::SBSEncoder(int mode) : Encoder(MessageType::SBS), mode_(mode) {}

SBSEncoder::~SBSEncoder() = default;

void SBSEncoder::encodeBody(QByteArray &msg) const
{
    msg.append(char(mode_ & 0xFF));
}

}
