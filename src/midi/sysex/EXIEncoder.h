// EXI: ends an exchange (or keeps it alive while the user is asked); empty body.
#pragma once

#include "midi/sysex/Encoder.h"

namespace qel::vkpr::sysex {

class EXIEncoder : public Encoder
{
public:
    EXIEncoder();
    ~EXIEncoder() override;
};

}
