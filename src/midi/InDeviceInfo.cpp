/*
 * Builds an input port description that keeps its enumerating backend alive through a shared
 * pointer; the name shown is the descriptor's.
 */
#include "midi/InDeviceInfo.h"

#include "midi/backend/MidiBackend.h"

#include <utility>

namespace qel::vkpr::midi {

InDeviceInfo::InDeviceInfo(unsigned portNumber, const PortDescriptor &descriptor, std::shared_ptr<MidiBackend> backend)
    : portNumber_(portNumber), descriptor_(descriptor), backend_(std::move(backend))
{
}

QString InDeviceInfo::name() const
{
    return descriptor_.name;
}

}
