// Small builders shared by the protocol tests.
#pragma once

#include "midi/sysex/Encoder.h"

#include <QByteArray>
#include <initializer_list>

namespace sysextest {

// Bytes from a list of values 0-255.
QByteArray bytes(std::initializer_list<int> values);
// F0, the signature, the type byte, the body, F7.
QByteArray frame(int type, const QByteArray &body);
// One message written by the encoder into an empty array.
QByteArray encoded(const qel::vkpr::sysex::Encoder &encoder);
// Deterministic pseudo-random bytes.
QByteArray noise(int size, quint32 seed);

}
