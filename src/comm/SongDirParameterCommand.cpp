// Directory parameter messages of songs.
#include "comm/SongDirParameterCommand.h"

namespace qel::vkpr::comm {

SongDirParameterCommand::SongDirParameterCommand(midi::DeviceHandler *device, QObject *parent)
    : IndividualParameterCommand(device, Category, 1, parent)
{
}

}
