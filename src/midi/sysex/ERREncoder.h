// ERR: reports a receive failure so that the keyboard may repeat its last message.
#pragma once

#include "midi/sysex/Encoder.h"

namespace qel::vkpr::sysex {

class ERREncoder : public Encoder
{
public:
    // 0: no reply in time; otherwise the msg_error code of the bad message.
    enum Code { Timeout = 0, Malformed = 1, CrcMismatch = 2 };

    explicit ERREncoder(int code);
    ~ERREncoder() override;

    int code() const { return code_; }

protected:
    void encodeBody(QByteArray &msg) const override;

private:
    int code_;
};

}
