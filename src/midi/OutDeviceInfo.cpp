/*
 * Builds an output port description holding a shared pointer to its enumerating backend; the name
 * shown is the descriptor's.
 */
#include "midi/OutDeviceInfo.h"

#include "midi/backend/MidiBackend.h"

#include <utility>

namespace qel::vkpr::midi {

OutDeviceInfo::OutDeviceInfo(unsigned portNumber, const PortDescriptor &descriptor, std::shared_ptr<MidiBackend> backend)
    : portNumber_(portNumber), descriptor_(descriptor), backend_(std::move(backend))
{
}

QString OutDeviceInfo::name() const
{
    return descriptor_.name;
}

}
