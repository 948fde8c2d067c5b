// HBR: asks the keyboard for the bulk data of the named block.
#pragma once

#include "midi/sysex/SCMEncoder.h"

namespace qel::vkpr::sysex {

class HBREncoder : public SCMEncoder
{
public:
    HBREncoder(int category, int kind, quint16 area);
    ~HBREncoder() override;
};

}
