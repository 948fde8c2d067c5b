// Small builders shared by the protocol tests.
#pragma once

#include "midi/sysex/Decoder.h"
#include "midi/sysex/Encoder.h"
#include "midi/sysex/Frame.h"

#include <QByteArray>
#include <initializer_list>

namespace sysextest {

// The maker id byte, for writing expected messages out in full.
constexpr int MK = qel::vkpr::sysex::Frame::MAKER_ID;

// Bytes from a list of values 0-255.
QByteArray bytes(std::initializer_list<int> values);
// F0, the signature, the type byte, the body, F7.
QByteArray frame(int type, const QByteArray &body);
// One message written by the encoder into an empty array.
QByteArray encoded(const qel::vkpr::sysex::Encoder &encoder);
// Decodes msg; the msg_error code, or 0 when it decodes.
int decodeError(qel::vkpr::sysex::Decoder &decoder, const QByteArray &msg);
// Deterministic pseudo-random bytes.
QByteArray noise(int size, quint32 seed);

}
