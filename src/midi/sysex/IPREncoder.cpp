// IPR writer: asks the keyboard for a run of elements of one parameter.
#include "midi/sysex/IPREncoder.h"

#include "midi/sysex/BitCodec.h"
#include "midi/sysex/Frame.h"
#include "midi/sysex/MessageType.h"
#include "midi/sysex/PsGetParameterAttrib.h"

namespace qel::vkpr::sysex {

IPREncoder::IPREncoder(int category, int kind) : Encoder(MessageType::IPR), cat_(category), kind_(kind) {}

IPREncoder::~IPREncoder() = default;

void IPREncoder::setIndexes(quint16 index1, quint16 index2, quint16 index3, quint16 index4)
{
    index1_ = index1;
    index2_ = index2;
    index3_ = index3;
    index4_ = index4;
}

void IPREncoder::encodeBody(QByteArray &out) const
{
    // out may already hold earlier messages; the size check concerns this message alone.
    const int start = out.size() - Frame::BODY_OFFSET;
    out.append(char(cat_ & 0xFF));
    out.append(char(kind_ & 0xFF));
    // The wire carries the indexes from the fourth to the first.
    for (quint16 v : {area_, index4_, index3_, index2_, index1_, id_, offset_, length_})
        appendBits(out, 14, v);

    const QByteArray msg = out.mid(start);
    Q_ASSERT(static_cast< unsigned int >(Encoder::IP_MESSAGE_MAX_LENGTH - (msg.length() + 1)) > (bit2byteLength(PsGetParameterAttrib(cat_, id_).bitWidth) * (length_ + 1)));
}

}
