// Base of every message writer: the common frame around a type-specific body.
#pragma once

#include <QByteArray>

namespace qel::vkpr::sysex {

class Encoder
{
public:
    // A parameter message (F0 to F7) always stays below this many bytes, in both directions.
    static constexpr int IP_MESSAGE_MAX_LENGTH = 48;

    virtual ~Encoder() = 0;

    // Appends one whole message (F0 ... F7) to msg; msg is not cleared first.
    void encode(QByteArray &msg) const;

    int type() const { return type_; }

protected:
    explicit Encoder(int type) : type_(type) {}
    Encoder(const Encoder &) = default;
    Encoder &operator=(const Encoder &) = default;

    // Appends the body after the type byte; the base body is empty.
    virtual void encodeBody(QByteArray &msg) const;

private:
    int type_;
};

}
