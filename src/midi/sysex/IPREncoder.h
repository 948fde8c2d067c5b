// IPR writer: asks the keyboard for a run of elements of one parameter.
#pragma once

#include "midi/sysex/Encoder.h"

namespace qel::vkpr::sysex {

class IPREncoder : public Encoder
{
public:
    // Every other field starts at 0.
    IPREncoder(int category, int kind);
    ~IPREncoder() override;

    void setArea(quint16 area) { area_ = area; }
    void setIndexes(quint16 index1, quint16 index2, quint16 index3, quint16 index4);
    void setId(quint16 id) { id_ = id; }
    void setOffset(quint16 offset) { offset_ = offset; }
    // Number of values asked for, minus one.
    void setLength(quint16 length) { length_ = length; }

    int category() const { return cat_; }
    int kind() const { return kind_; }
    quint16 area() const { return area_; }
    quint16 id() const { return id_; }
    quint16 offset() const { return offset_; }
    quint16 length() const { return length_; }

protected:
    // The 18 header bytes after the type; asserts that the reply it asks for stays below
    // IP_MESSAGE_MAX_LENGTH bytes (at most 22 value bytes).
    void encodeBody(QByteArray &out) const override;

private:
    int cat_;
    int kind_;
    quint16 area_ = 0;
    quint16 id_ = 0;
    quint16 offset_ = 0;
    quint16 length_ = 0;
    quint16 index1_ = 0;
    quint16 index2_ = 0;
    quint16 index3_ = 0;
    quint16 index4_ = 0;
};

}
