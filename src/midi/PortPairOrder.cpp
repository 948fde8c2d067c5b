/*
 * Pairs an output with its own device's input and ranks outputs for discovery; outputOrder sorts
 * indexes by a rank built from hasKeyboardIds and ownInput and never reorders the ports
 * themselves.
 */
#include "midi/PortPairOrder.h"

#include "app/DeviceNotifyRegister.h"

#include <algorithm>

namespace qel::vkpr::midi {

int PortPairOrder::ownInput(const PortDescriptor &output, const QList<PortDescriptor> &inputs)
{
    if (output.client < 0) {
        // A backend without device numbers (a raw device file) names both directions by one address.
        for (int i = 0; i < inputs.size(); ++i)
            if (inputs.at(i).backend == output.backend && inputs.at(i).address == output.address)
                return i;
        return -1;
    }
    int sameClient = -1;
    int sameClientCount = 0;
    for (int i = 0; i < inputs.size(); ++i) {
        const PortDescriptor &in = inputs.at(i);
        if (in.backend != output.backend || in.client != output.client)
            continue;
        if (in.port == output.port)
            return i;
        sameClient = i;
        ++sameClientCount;
    }
    // With no port-number match, a client's lone input is taken as its own, and two or more leave
    // the choice open: inputs 20:0 and 20:1 with output 20:2 give -1, input 20:0 alone gives its
    // index.
    return sameClientCount == 1 ? sameClient : -1;
}

bool PortPairOrder::hasKeyboardIds(const PortDescriptor &port)
{
    return !port.usbDevice.isEmpty() && etc::DeviceNotifyRegister::isKeyboardDevice(port.usbDevice);
}

QList<int> PortPairOrder::outputOrder(const QList<PortDescriptor> &outputs, const QList<PortDescriptor> &inputs)
{
    auto rank = [&](const PortDescriptor &out) {
        if (hasKeyboardIds(out))
            return 0;
        return ownInput(out, inputs) >= 0 ? 1 : 2;
    };
    QList<int> order;
    QList<int> ranks;
    for (int i = 0; i < outputs.size(); ++i) {
        order << i;
        ranks << rank(outputs.at(i));
    }
    // stable_sort keeps port order within a rank: ranks 2, 0, 1, 0 for outputs 0 to 3 give the
    // order 1, 3, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ranks.at(a) < ranks.at(b); });
    return order;
}

}
