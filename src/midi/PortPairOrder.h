// The order in which discovery asks the candidate output ports, and which input belongs to each.
#pragma once

#include "midi/PortDescriptor.h"

#include <QList>

namespace qel::vkpr::midi {

class PortPairOrder
{
public:
    // Index into `inputs` of the input of the same device as `output`: the same client and, where the
    // client has several candidate inputs, the same port number. -1 when there is none.
    static int ownInput(const PortDescriptor &output, const QList<PortDescriptor> &inputs);

    // Whether the port is on a USB device with the keyboard's vendor and product ids.
    static bool hasKeyboardIds(const PortDescriptor &port);

    // Indexes into `outputs` in asking order: ports of a USB device with the keyboard's ids first, then
    // outputs that have an input of their own device, then the rest; port order within each group.
    // Only the order changes: whatever answers decides.
    static QList<int> outputOrder(const QList<PortDescriptor> &outputs, const QList<PortDescriptor> &inputs);
};

}
