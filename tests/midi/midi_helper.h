// Shared set-up of the MIDI tests: the virtual backend as the current one and an empty bus.
#pragma once

#include "midi/InDeviceInfoList.h"
#include "midi/OutDeviceInfoList.h"

#include <QString>

namespace qel::vkpr::midi::test {

// Makes the virtual backend current and removes every pair from the bus.
void useVirtualBus();
// The entry named `name`; fails the test through QVERIFY in the caller when missing (returns a default one).
InDeviceInfo inputNamed(const QString &name);
OutDeviceInfo outputNamed(const QString &name);
// A well-framed message of the protocol, distinct per n.
QByteArray message(int n);

}
