// EBS: end of the whole bulk exchange, naming the last block.
#pragma once

#include "midi/sysex/SCMEncoder.h"

namespace qel::vkpr::sysex {

class EBSEncoder : public SCMEncoder
{
public:
    EBSEncoder(int category, int kind, quint16 area);
    ~EBSEncoder() override;
};

}
