// Small builders shared by the protocol tests.
#include "sysex_helper.h"

#include "midi/sysex/msg_error.h"

#include <QRandomGenerator>

namespace sysextest {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    // Each value is cut to its low byte, so 256 becomes 0.
    for (int v : values)
        out.append(char(v));
    return out;
}

QByteArray frame(int type, const QByteArray &body)
{
    using qel::vkpr::sysex::Frame;
    // The body is framed as given, with no check of its bytes.
    return bytes({0xF0, Frame::MAKER_ID, 0x19, 0x01, 0x7F, type}) + body + bytes({0xF7});
}

QByteArray encoded(const qel::vkpr::sysex::Encoder &encoder)
{
    QByteArray msg;
    encoder.encode(msg);
    return msg;
}

int decodeError(qel::vkpr::sysex::Decoder &decoder, const QByteArray &msg)
{
    // Only msg_error is caught; any other exception leaves the test function.
    try {
        decoder.decode(msg);
        return 0;
    } catch (const qel::vkpr::sysex::msg_error &e) {
        return e.code;
    }
}

QByteArray noise(int size, quint32 seed)
{
    // The same seed gives the same bytes on every run, and bounded(256) yields every byte value,
    // 0x80 and above included.
    QRandomGenerator gen(seed);
    QByteArray out(size, '\0');
    for (char &c : out)
        c = char(gen.bounded(256));
    return out;
}

}
