// Directory parameter messages of multi-track recorder songs.
#include "comm/UserRecSongDirParameterCommand.h"

namespace qel::vkpr::comm {

UserRecSongDirParameterCommand::UserRecSongDirParameterCommand(midi::DeviceHandler *device, QObject *parent)
    : IndividualParameterCommand(device, Category, 1, parent)
{
}

}
