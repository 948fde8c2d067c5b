// IPS writer: sets a run of elements of one parameter on the keyboard.
#pragma once

#include "midi/sysex/Encoder.h"

#include <QVector>

namespace qel::vkpr::sysex {

class IPSEncoder : public Encoder
{
public:
    // Indexes 0, 0, 0, 0; id, element offset and area 0; no values.
    IPSEncoder(int category, int kind);
    ~IPSEncoder() override;

    void setArea(quint16 area) { area_ = area; }
    // Index 1 first; resized to 4 entries.
    void setIndexes(const QVector<unsigned short> &indexes);
    void setId(quint16 id) { id_ = id; }
    void setOffset(quint16 offset) { offset_ = offset; }
    void setValue(int value) { values_ = {value}; }
    // At least one value; each is written with the parameter's bit width.
    void setValues(const QVector<int> &values) { values_ = values; }

    int category() const { return cat_; }
    int kind() const { return kind_; }
    quint16 area() const { return area_; }
    const QVector<unsigned short> &indexes() const { return indexes_; }
    quint16 id() const { return id_; }
    quint16 offset() const { return offset_; }
    const QVector<int> &values() const { return values_; }

protected:
    // Header, then every value; asserts that the whole message stays below IP_MESSAGE_MAX_LENGTH.
    void encodeBody(QByteArray &out) const override;

private:
    int cat_;
    int kind_;
    quint16 area_ = 0;
    QVector<unsigned short> indexes_;
    quint16 id_ = 0;
    quint16 offset_ = 0;
    QVector<int> values_;
};

}
