// Writer of the block-naming control messages: category, kind and area.
#pragma once

#include "midi/sysex/Encoder.h"

namespace qel::vkpr::sysex {

class SCMEncoder : public Encoder
{
public:
    ~SCMEncoder() override = 0;

    int category() const { return category_; }
    int kind() const { return kind_; }
    quint16 area() const { return area_; }

protected:
    SCMEncoder(int type, int category, int kind, quint16 area);

    // category (1 byte), kind (1 byte), area (14 bits, low group first).
    void encodeBody(QByteArray &msg) const override;

private:
    int category_;
    int kind_;
    quint16 area_;
};

}
