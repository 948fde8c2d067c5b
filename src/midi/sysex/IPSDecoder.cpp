// IPS reader: the keyboard's parameter values, optionally matched against the request they answer.
#include "midi/sysex/IPSDecoder.h"

#include "midi/sysex/BitCodec.h"
#include "midi/sysex/Frame.h"
#include "midi/sysex/MessageType.h"
#include "midi/sysex/PsGetParameterAttrib.h"
#include "midi/sysex/msg_error.h"

namespace qel::vkpr::sysex {

namespace {
// Frame start, type and the parameter fields up to and including the length field.
constexpr int HEADER_LENGTH = 24;
constexpr int AREA_OFFSET = 8;
constexpr int INDEX4_OFFSET = 10;
constexpr int ID_OFFSET = 18;
constexpr int ELEMENT_OFFSET = 20;
constexpr int LENGTH_OFFSET = 22;

quint16 field14(const QByteArray &msg, int offset)
{
    return quint16(readBits(msg.constData() + offset, 14));
}
}

IPSDecoder::~IPSDecoder() = default;

void IPSDecoder::setRequest(const QByteArray &ipr)
{
    request_ = ipr.left(HEADER_LENGTH);
}

void IPSDecoder::checkBody(const QByteArray &msg)
{
    // A failed decode must not leave the previous reply readable as if it were this one.
    values_.clear();
    indexes_.clear();
    cat_ = kind_ = 0;
    area_ = id_ = offset_ = 0;
    if (msg.size() < HEADER_LENGTH + 1)
        throw msg_error(msg_error::Malformed);
    if (getType(msg) != MessageType::IPS)
        throw msg_error(msg_error::Malformed);
    if (!request_.isEmpty()) {
        // A reply repeats every request field; only the type byte differs.
        QByteArray header = msg.left(HEADER_LENGTH);
        header[Frame::TYPE_OFFSET] = char(MessageType::IPR);
        if (header != request_)
            throw msg_error(msg_error::Malformed);
    }
}

void IPSDecoder::parse(const QByteArray &msg)
{
    const int category = quint8(msg.at(Frame::BODY_OFFSET));
    const quint16 id = field14(msg, ID_OFFSET);
    const int n = field14(msg, LENGTH_OFFSET);
    const unsigned int width = PsGetParameterAttrib(category, id).bitWidth;
    const int bytes = int(bit2byteLength(width));
    // Checked before reading so that a short value block is never read past the message.
    if (HEADER_LENGTH + (n + 1) * bytes != msg.size() - 1)
        throw msg_error(msg_error::Malformed);

    cat_ = category;
    kind_ = quint8(msg.at(Frame::BODY_OFFSET + 1));
    area_ = field14(msg, AREA_OFFSET);
    indexes_ = {field14(msg, INDEX4_OFFSET + 6), field14(msg, INDEX4_OFFSET + 4),
                field14(msg, INDEX4_OFFSET + 2), field14(msg, INDEX4_OFFSET)};
    id_ = id;
    offset_ = field14(msg, ELEMENT_OFFSET);
    values_.reserve(n + 1);
    for (int i = 0; i <= n; ++i)
        values_.append(int(readBits(msg.constData() + HEADER_LENGTH + i * bytes, width)));
}

}
