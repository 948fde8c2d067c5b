// ACK: the named block's last message was accepted.
#include "midi/sysex/ACKEncoder.h"

#include "midi/sysex/MessageType.h"

namespace qel::vkpr::sysex {

ACKEncoder::ACKEncoder(int category, int kind, quint16 area) : SCMEncoder(MessageType::ACK, category, kind, area) {}

ACKEncoder::~ACKEncoder() = default;

}
