// Directory parameter messages of rhythms.
#include "comm/RhythmDirParameterCommand.h"

namespace qel::vkpr::comm {

// Built on Category (30) and 1; never queued, so step() only stops.
RhythmDirParameterCommand::RhythmDirParameterCommand(midi::DeviceHandler *device, QObject *parent)
    : IndividualParameterCommand(device, Category, 1, parent)
{
}

}
