// RJC: the exchange for the named block is refused or aborted.
#pragma once

#include "midi/sysex/SCMEncoder.h"

namespace qel::vkpr::sysex {

class RJCEncoder : public SCMEncoder
{
public:
    RJCEncoder(int category, int kind, quint16 area);
    ~RJCEncoder() override;
};

}
