// A backup of the keyboard's whole user memory.
#include "comm/AllDataBulkReceiveCommand.h"

#include "midi/DeviceHandler.h"

#include <QIODevice>

namespace qel::vkpr::comm {

namespace {
constexpr int AllDataCategory = 31;
}

AllDataBulkReceiveCommand::AllDataBulkReceiveCommand(midi::DeviceHandler *device, QIODevice *dataDevice,
                                                     QObject *parent)
    : BulkReceiveCommand(device, AllDataCategory, 0, dataDevice, parent)
{
}

void AllDataBulkReceiveCommand::begin()
{
    if (!openForReceiving())
        return;
    if (!keyboardLayoutMatches(CommandErrorCode::CommunicationError))
        return;
    // Image, area, image, area, ...: the keyboard shows how far the backup has come.
    for (int j = 0; j < areaSizes.size(); ++j) {
        if (!displayImages.isEmpty())
            appendDisplayImageBlock(displayImages.at(j % displayImages.size()));
        appendMemoryAreaBlock(BulkBlock::FromKeyboard, j, {}, int(areaSizes.at(j)));
    }
    // The pictures count on both sides, so the progress ends exactly at its total.
    bytesTotal = payloadBytes();
    if (!startAtFirstBlockWithPayload())
        return;
    announceDirection(block()->direction);
}

void AllDataBulkReceiveCommand::finishCompleted()
{
    // Every area arrived with exactly its size (each block end checks it); the whole must add up too,
    // or a backup file could be short.
    qint64 expected = 0;
    for (unsigned size : qAsConst(areaSizes))
        expected += size;
    if (errorCode == CommandErrorCode::NoError && !terminating
        && (!dataDevice || !dataDevice->isOpen() || dataDevice->size() != expected)) {
        errorCode = CommandErrorCode::CommunicationError;
        finishFailed();
        return;
    }
    BulkReceiveCommand::finishCompleted();
}

}
