// ESS: end of the data of the named block.
#pragma once

#include "midi/sysex/SCMEncoder.h"

namespace qel::vkpr::sysex {

class ESSEncoder : public SCMEncoder
{
public:
    ESSEncoder(int category, int kind, quint16 area);
    ~ESSEncoder() override;
};

}
