#include "midi/backend/AlsaPortRules.h"

#include "midi/PortDescriptor.h"

namespace qel::vkpr::midi {

bool AlsaPortRules::isUnmapped(unsigned portType, int client, const QSet<int> &ownClients)
{
    const unsigned wanted = TypeMidiGeneric | TypeHardware;
    return (portType & wanted) == wanted && !ownClients.contains(client);
}

bool AlsaPortRules::isReadable(unsigned capability)
{
    const unsigned wanted = CapRead | CapSubsRead;
    return (capability & wanted) == wanted && !(capability & CapNoExport);
}

bool AlsaPortRules::isWritable(unsigned capability)
{
    const unsigned wanted = CapWrite | CapSubsWrite;
    return (capability & wanted) == wanted && !(capability & CapNoExport);
}

bool AlsaPortRules::interruptsSysEx(int eventType)
{
    // 5…24: notes, controllers, program and pressure changes, song position/select, quarter frame,
    // time and key signature; 40: tune request.
    return (eventType >= 5 && eventType <= 24) || eventType == 40;
}

unsigned AlsaPortRules::typeFlags(unsigned portType)
{
    unsigned flags = 0;
    if (portType & TypeMidiGeneric)
        flags |= PortDescriptor::MidiGeneric;
    if (portType & TypeHardware)
        flags |= PortDescriptor::Hardware;
    if (portType & TypeSoftware)
        flags |= PortDescriptor::Software;
    if (portType & TypeSynthesizer)
        flags |= PortDescriptor::Synthesizer;
    if (portType & TypeApplication)
        flags |= PortDescriptor::Application;
    return flags;
}

}
