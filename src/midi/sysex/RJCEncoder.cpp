// RJC: the exchange for the named block is refused or aborted.
#include "midi/sysex/RJCEncoder.h"

#include "midi/sysex/MessageType.h"

namespace qel::vkpr::sysex {

RJCEncoder::RJCEncoder(int category, int kind, quint16 area) : SCMEncoder(MessageType::RJC, category, kind, area) {}

RJCEncoder::~RJCEncoder() = default;

}
