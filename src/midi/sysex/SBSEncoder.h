// SBS: opens a bulk exchange and announces the direction of its data.
#pragma once

#include "midi/sysex/Encoder.h"

namespace qel::vkpr::sysex {

class SBSEncoder : public Encoder
{
public:
    // Direction modes carried in the body.
    enum Mode { ToKeyboard = 3, FromKeyboard = 2 };

    explicit SBSEncoder(int mode);
    ~SBSEncoder() override;

    int mode() const { return mode_; }

protected:
    void encodeBody(QByteArray &msg) const override;

private:
    int mode_;
};

}
