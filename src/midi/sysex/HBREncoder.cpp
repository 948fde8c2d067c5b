// HBR: asks the keyboard for the bulk data of the named block.
#include "midi/sysex/HBREncoder.h"

#include "midi/sysex/MessageType.h"

namespace qel::vkpr::sysex {

HBREncoder::HBREncoder(int category, int kind, quint16 area) : SCMEncoder(MessageType::HBR, category, kind, area) {}

HBREncoder::~HBREncoder() = default;

}
