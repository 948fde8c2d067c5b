/*
 * Rebuilds the input list from the current backend's ports, numbering each by its position and
 * tying each to that backend.
 */
#include "midi/InDeviceInfoList.h"

#include "midi/backend/MidiBackend.h"

namespace qel::vkpr::midi {

void InDeviceInfoList::refresh()
{
    list_.clear();
    const std::shared_ptr<MidiBackend> backend = MidiBackend::current();
    const QList<PortDescriptor> ports = backend->inputs();
    for (const PortDescriptor &port : ports)
        list_.append(InDeviceInfo(unsigned(list_.size()), port, backend));
}

}
