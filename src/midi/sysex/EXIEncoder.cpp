// EXI: ends an exchange (or keeps it alive while the user is asked); empty body.
#include "midi/sysex/EXIEncoder.h"

#include "midi/sysex/MessageType.h"

namespace qel::vkpr::sysex {

EXIEncoder::EXIEncoder() : Encoder(MessageType::EXI) {}

EXIEncoder::~EXIEncoder() = default;

}
