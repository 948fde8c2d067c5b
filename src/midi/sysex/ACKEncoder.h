// ACK: the named block's last message was accepted.
#pragma once

#include "midi/sysex/SCMEncoder.h"

namespace qel::vkpr::sysex {

class ACKEncoder : public SCMEncoder
{
public:
    ACKEncoder(int category, int kind, quint16 area);
    ~ACKEncoder() override;
};

}
