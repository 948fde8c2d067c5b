// Base of every message reader: frame checks around a type-specific body check and parse.
#pragma once

#include <QByteArray>

namespace qel::vkpr::sysex {

class Decoder
{
public:
    virtual ~Decoder() = 0;

    // checkHeader, checkBody, checkFooter, parse, in that order; the first failing step throws
    // msg_error and nothing after it runs. The result stays in the decoder until the next decode.
    void decode(const QByteArray &msg);

    // Byte 5 of msg; msg_error 1 when msg has 5 bytes or fewer.
    static int getType(const QByteArray &msg);
    // Bytes 0-4 must be F0 and the signature (the type byte is not checked); else msg_error 1.
    static void checkHeader(const QByteArray &msg);
    // The last byte must be F7; else msg_error 1.
    static void checkFooter(const QByteArray &msg);

protected:
    Decoder() = default;
    Decoder(const Decoder &) = default;
    Decoder &operator=(const Decoder &) = default;

    // Both run only on a message that passed checkHeader (at least 5 bytes); each must bound
    // every read by msg.size() itself.
    virtual void checkBody(const QByteArray &msg) = 0;
    virtual void parse(const QByteArray &msg) = 0;
};

}
