// Writer of the block-naming control messages: category, kind and area.
#include "midi/sysex/SCMEncoder.h"

#include "midi/sysex/BitCodec.h"

namespace qel::vkpr::sysex {

SCMEncoder::SCMEncoder(int type, int category, int kind, quint16 area)
    : Encoder(type), category_(category), kind_(kind), area_(area)
{
}

SCMEncoder::~SCMEncoder() = default;

void SCMEncoder::encodeBody(QByteArray &msg) const
{
    msg.append(char(category_ & 0xFF));
    msg.append(char(kind_ & 0xFF));
    appendBits(msg, 14, area_);
}

}
