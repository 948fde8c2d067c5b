/*
 * Aborts the framer's partial SysEx when an interrupting event type arrives.
 */
#include "midi/backend/AlsaSysExAssembler.h"

#include "midi/backend/AlsaPortRules.h"

namespace qel::vkpr::midi {

void AlsaSysExAssembler::otherEvent(int eventType)
{
    if (AlsaPortRules::interruptsSysEx(eventType))
        framer.abort();
}

}
