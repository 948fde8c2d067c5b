// ESS: end of the data of the named block.
#include "midi/sysex/ESSEncoder.h"

#include "midi/sysex/MessageType.h"

namespace qel::vkpr::sysex {

ESSEncoder::ESSEncoder(int category, int kind, quint16 area) : SCMEncoder(MessageType::ESS, category, kind, area) {}

ESSEncoder::~ESSEncoder() = default;

}
