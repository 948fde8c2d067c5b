// IPS reader: the keyboard's parameter values, optionally matched against the request they answer.
#pragma once

#include "midi/sysex/Decoder.h"

#include <QVector>

namespace qel::vkpr::sysex {

class IPSDecoder : public Decoder
{
public:
    IPSDecoder() = default;
    ~IPSDecoder() override;

    // Stores the first 24 bytes of the IPR a reply must answer; without it any IPS is accepted.
    void setRequest(const QByteArray &ipr);

    // Results of the last successful decode.
    const QVector<int> &values() const { return values_; }
    int category() const { return cat_; }
    int kind() const { return kind_; }
    quint16 area() const { return area_; }
    // Index 1 first.
    const QVector<unsigned short> &indexes() const { return indexes_; }
    quint16 id() const { return id_; }
    quint16 offset() const { return offset_; }

protected:
    // Too short for the header and F7, type not IPS, or header not that of the request → 1.
    void checkBody(const QByteArray &msg) override;
    // Value block not ending exactly at F7 → 1.
    void parse(const QByteArray &msg) override;

private:
    QByteArray request_;
    QVector<int> values_;
    int cat_ = 0;
    int kind_ = 0;
    quint16 area_ = 0;
    QVector<unsigned short> indexes_;
    quint16 id_ = 0;
    quint16 offset_ = 0;
};

}
