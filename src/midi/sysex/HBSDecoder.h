// HBS reader: checks the CRC-32 of a received piece of bulk data and unpacks it.
#pragma once

#include "midi/sysex/Decoder.h"

namespace qel::vkpr::sysex {

class HBSDecoder : public Decoder
{
public:
    HBSDecoder() = default;
    ~HBSDecoder() override;

    // The unpacked piece of the last decoded message.
    const QByteArray &data() const { return data_; }
    // Block fields of the last decoded message, for peers that act on them.
    int category() const { return category_; }
    int kind() const { return kind_; }
    quint16 area() const { return area_; }

protected:
    // Shorter than the fixed parts → 1; CRC mismatch → 2. Type and block fields are not examined.
    void checkBody(const QByteArray &msg) override;
    // Packed part shorter than the length field says → 1.
    void parse(const QByteArray &msg) override;

private:
    QByteArray data_;
    int category_ = 0;
    int kind_ = 0;
    quint16 area_ = 0;
};

}
