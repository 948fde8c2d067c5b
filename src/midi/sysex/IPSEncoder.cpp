// IPS writer: sets a run of elements of one parameter on the keyboard.
#include "midi/sysex/IPSEncoder.h"

#include "midi/sysex/BitCodec.h"
#include "midi/sysex/Frame.h"
#include "midi/sysex/MessageType.h"
#include "midi/sysex/PsGetParameterAttrib.h"

namespace qel::vkpr::sysex {

IPSEncoder::IPSEncoder(int category, int kind)
    : Encoder(MessageType::IPS), cat_(category), kind_(kind), indexes_(4, 0)
{
}

IPSEncoder::~IPSEncoder() = default;

void IPSEncoder::setIndexes(const QVector<unsigned short> &indexes)
{
    indexes_ = indexes;
    indexes_.resize(4);
}

void IPSEncoder::encodeBody(QByteArray &out) const
{
    // The length field is the number of values minus one: an empty run cannot be expressed.
    Q_ASSERT(!values_.isEmpty());
    // out may already hold earlier messages; the size check concerns this message alone.
    const int start = out.size() - Frame::BODY_OFFSET;
    out.append(char(cat_ & 0xFF));
    out.append(char(kind_ & 0xFF));
    appendBits(out, 14, area_);
    for (int i = indexes_.size() - 1; i >= 0; --i)
        appendBits(out, 14, indexes_.at(i));
    appendBits(out, 14, id_);
    appendBits(out, 14, offset_);
    appendBits(out, 14, quint32(values_.size() - 1));
    const unsigned int width = PsGetParameterAttrib(cat_, id_).bitWidth;
    for (int v : values_)
        appendBits(out, width, quint32(v));

    const QByteArray msg = out.mid(start);
    Q_ASSERT(msg.length() < Encoder::IP_MESSAGE_MAX_LENGTH);
}

}
