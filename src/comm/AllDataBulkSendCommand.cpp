// A restore of the keyboard's whole user memory.
#include "comm/AllDataBulkSendCommand.h"

#include "app/Timing.h"
#include "comm/BulkSendCommandResult.h"
#include "midi/DeviceHandler.h"
#include "midi/sysex/HBSEncoder.h"
#include "midi/sysex/SBSEncoder.h"

#include <QIODevice>

namespace qel::vkpr::comm {

namespace {
// Must stay 31, the category appendMemoryAreaBlock gives area blocks, so the checks below can tell
// an area block from a display picture, whose category is 48.
constexpr int AllDataCategory = 31;
constexpr int ModeToKeyboard = 3;
}

AllDataBulkSendCommand::AllDataBulkSendCommand(midi::DeviceHandler *device, QIODevice *dataDevice, QObject *parent)
    : BulkSendCommand(device, AllDataCategory, 0, dataDevice, parent)
{
}

void AllDataBulkSendCommand::begin()
{
    device->clearReceived();
    if (!portsOpen())
        return;
    // A missing device or one that will not open is reported as a read error before anything is
    // sent. The device is closed again as soon as its bytes are in memory.
    if (!dataDevice || !dataDevice->open(QIODevice::ReadOnly)) {
        errorCode = CommandErrorCode::FileReadError;
        setState(Failed);
        return;
    }
    const QByteArray bytes = dataDevice->readAll();
    dataDevice->close();
    // The keyboard's reported area sizes must equal the profile's sizes given to setAreaSizes;
    // otherwise the restore fails as a format error.
    if (!keyboardLayoutMatches(CommandErrorCode::FileFormatError))
        return;

    qint64 offset = 0;
    for (int i = 0; i < areaSizes.size(); ++i) {
        // mid() cuts each area from the file in order and returns fewer bytes at the end of a
        // short file. With sizes {100, 50} and a 120-byte file, area 0 gets 100 bytes and area 1
        // gets 20. An area past the end gets none and is skipped as a block without payload.
        appendMemoryAreaBlock(BulkBlock::ToKeyboard, i, bytes.mid(int(offset), int(areaSizes.at(i))), 0);
        offset += areaSizes.at(i);
    }
    // Image i goes before area i; an image beyond the last area goes after it.
    for (int i = 0; i < displayImages.size(); ++i) {
        BulkBlock *image = appendDisplayImageBlock(displayImages.at(i));
        // Example with 3 areas and 2 pictures: I0 moves to 0, giving I0 A0 A1 A2, then I1 moves to
        // 2, giving I0 A0 I1 A1 A2. With more pictures than areas, qMin leaves the extra ones at
        // the end.
        blocks.move(blocks.indexOf(image), qMin(2 * i, blocks.size() - 1));
    }
    bytesTotal = payloadBytes();
    if (!startAtFirstBlockWithPayload())
        return;
    // When the first block with payload is a picture, reachedArea stays -1 until startBlock
    // reaches an area block.
    if (block()->category == AllDataCategory)
        reachedArea = block()->area;
    pauseMs = etc::Timing::current().restorePauseMs;
    pieces = sysex::HBSEncoder::splitPieces(block()->data);
    // The exchange opens with an SBS in mode 3, and the first reply awaited is its
    // acknowledgement.
    sendMessage(encoded(sysex::SBSEncoder(ModeToKeyboard)));
    setState(AwaitSendAck);
}

void AllDataBulkSendCommand::startBlock()
{
    if (block()->category == AllDataCategory)
        reachedArea = block()->area;
    BulkSendCommand::startBlock();
}

void AllDataBulkSendCommand::verifyStored()
{
    // skippedWhileWaiting sets this flag when an RJC arrives while the read waits. An error is set
    // only if the read itself succeeded and such a refusal was seen; a failed select or read
    // already marks the command Failed.
    refusalSeen = false;
    unsigned occupied = 0;
    if (selectForAccess() && readOne(AreaOccupied, &occupied) && refusalSeen)
        errorCode = CommandErrorCode::CommunicationError;
}

QVariant AllDataBulkSendCommand::result() const
{
    BulkSendCommandResult r;
    r.error = errorCode;
    r.category = category;
    // On success this is the command's own area, 0 from the constructor. On failure it is the last
    // memory area a block was started for.
    r.area = errorCode == CommandErrorCode::NoError ? area : reachedArea;
    return QVariant::fromValue(r);
}

}
