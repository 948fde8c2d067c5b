// Deletes an occupied music preset area before its data is sent.
#include "comm/MusicPresetBulkSendCommand.h"

namespace qel::vkpr::comm {

MusicPresetBulkSendCommand::MusicPresetBulkSendCommand(midi::DeviceHandler *device, int category, int area,
                                                       QIODevice *dataDevice, QObject *parent)
    : BulkSendCommand(device, category, area, dataDevice, parent)
{
}

bool MusicPresetBulkSendCommand::checkCapacity(const QByteArray &data)
{
    if (!BulkSendCommand::checkCapacity(data))
        return false;
    unsigned occupied = 0;
    if (!selectForAccess() || !readOne(AreaOccupied, &occupied))
        return false;
    if (occupied == 0)
        return true;
    // Execute with the area selected in access mode deletes it; the keyboard answers once it is done.
    writeParameter(Execute, 0);
    const int savedTimeout = replyTimeoutMs;
    // Never shorter than an ordinary reply, whatever the profile says.
    replyTimeoutMs = qMax(3 * deleteMs, savedTimeout);
    const bool read = readOne(AreaOccupied, &occupied);
    replyTimeoutMs = savedTimeout;
    if (!read)
        return false;
    if (occupied == 1) {
        errorCode = CommandErrorCode::CommunicationError;
        setState(Failed);
        return false;
    }
    return true;
}

}
