// EBS: end of the whole bulk exchange, naming the last block.
#include "midi/sysex/EBSEncoder.h"

#include "midi/sysex/MessageType.h"

namespace qel::vkpr::sysex {

EBSEncoder::EBSEncoder(int category, int kind, quint16 area) : SCMEncoder(MessageType::EBS, category, kind, area) {}

EBSEncoder::~EBSEncoder() = default;

}
