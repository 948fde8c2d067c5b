// Directory parameter messages of lesson recorder songs.
#include "comm/LessonRecSongDirParameterCommand.h"

namespace qel::vkpr::comm {

LessonRecSongDirParameterCommand::LessonRecSongDirParameterCommand(midi::DeviceHandler *device, QObject *parent)
    : IndividualParameterCommand(device, Category, 1, parent)
{
}

}
