/*
 * Rebuilds the output list from the current backend, numbering ports by position, so the numbers
 * follow the backend's order each time.
 */
#include "midi/OutDeviceInfoList.h"

#include "midi/backend/MidiBackend.h"

namespace qel::vkpr::midi {

void OutDeviceInfoList::refresh()
{
    list_.clear();
    const std::shared_ptr<MidiBackend> backend = MidiBackend::current();
    const QList<PortDescriptor> ports = backend->outputs();
    for (const PortDescriptor &port : ports)
        list_.append(OutDeviceInfo(unsigned(list_.size()), port, backend));
}

}
