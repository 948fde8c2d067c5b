// The receiving side of the bulk exchange; a receive succeeds only with exactly the announced bytes.
#include "comm/BulkReceiveCommand.h"

#include "comm/BulkReceiveCommandResult.h"
#include "midi/DeviceHandler.h"
#include "midi/sysex/HBSDecoder.h"
#include "midi/sysex/HBSEncoder.h"
#include "midi/sysex/MessageType.h"
#include "midi/sysex/SBSEncoder.h"
#include "midi/sysex/msg_error.h"

#include <QIODevice>

namespace qel::vkpr::comm {

namespace {

constexpr int ModeFromKeyboard = 2;
constexpr int ModeToKeyboard = 3;
constexpr int PhraseCategory = 35;
// The category a failed receive reports, whatever it asked for.
constexpr int FailedCategory = 49;

}

BulkReceiveCommand::BulkReceiveCommand(midi::DeviceHandler *device, int category, int area, QIODevice *dataDevice,
                                       QObject *parent)
    : BulkSendCommand(device, category, area, dataDevice, parent)
{
}

void BulkReceiveCommand::step()
{
    const BulkBlock *b = block();
    const bool sending = b && b->direction == BulkBlock::ToKeyboard;
    switch (state) {
    case NotStarted: begin(); break;
    case AwaitSendAck:
        if (sending)
            afterSendAck();
        break;
    case AwaitBlockEndAck:
        if (sending)
            afterBlockEndAck();
        break;
    case AwaitReceiveStartAck:
        if (!sending)
            afterReceiveStartAck();
        break;
    case AwaitReceivedMessage:
        if (!sending)
            onReceiveMessage();
        break;
    case Failed: finishFailed(); break;
    case Completed: finishCompleted(); break;
    default: break;
    }
}

QVariant BulkReceiveCommand::failureResult() const
{
    BulkReceiveCommandResult r;
    r.succeeded = false;
    r.category = FailedCategory;
    r.area = 0;
    r.error = errorCode == CommandErrorCode::NoError ? CommandErrorCode::CommunicationError
                                                     : CommandErrorCode::T(errorCode);
    return QVariant::fromValue(r);
}

QVariant BulkReceiveCommand::result() const
{
    // A command stopped early (a port or reply failure inside a step) never reached its finish.
    return resultVariant.isValid() ? resultVariant : failureResult();
}

bool BulkReceiveCommand::openForReceiving()
{
    device->clearReceived();
    if (!portsOpen())
        return false;
    if (!dataDevice || !dataDevice->open(QIODevice::ReadWrite | QIODevice::Truncate) || !dataDevice->seek(0)) {
        errorCode = CommandErrorCode::FileWriteError;
        setState(Failed);
        return false;
    }
    return true;
}

void BulkReceiveCommand::begin()
{
    if (!openForReceiving())
        return;
    // The area is looked at once: its occupied flag, then its size (both part of the comparison
    // when verifying).
    unsigned value = 0;
    int size = -1;
    if (verify) {
        bool occupied = false;
        QString name;
        if (!readAreaState(&occupied, &name, &size))
            return;
        if (differsFromExpected(occupied, name, size)) {
            // A phrase that has gone empty is received as empty; one that now holds data must not be.
            if (category == PhraseCategory && !occupied) {
                setState(Completed);
                return;
            }
            errorCode = CommandErrorCode::KeyboardDataDifferent;
            setState(Failed);
            return;
        }
        value = occupied ? 1 : 0;
    } else if (!selectForAccess() || !readOne(AreaOccupied, &value)) {
        return;
    }
    if (value == 0) {
        // Nothing to transfer: finishing reads the (empty) area's name like any other receive.
        if (emptyAccepted) {
            setState(Completed);
            return;
        }
        errorCode = CommandErrorCode::AreaEmpty;
        setState(Failed);
        return;
    }
    if (size < 0) {
        if (!readOne(AreaSize, &value))
            return;
        size = int(value);
    }
    bytesTotal = size;
    appendBlock(BulkBlock::FromKeyboard, BulkBlock::Transfer, {}, size);

    if (!startAtFirstBlockWithPayload())
        return;
    announceDirection(BulkBlock::FromKeyboard);
}

void BulkReceiveCommand::announceDirection(int direction)
{
    lastDirection = direction;
    if (direction == BulkBlock::ToKeyboard) {
        pieces = sysex::HBSEncoder::splitPieces(block()->data);
        sendMessage(encoded(sysex::SBSEncoder(ModeToKeyboard)));
        setState(AwaitSendAck);
        return;
    }
    sendMessage(encoded(sysex::SBSEncoder(ModeFromKeyboard)));
    setState(AwaitReceiveStartAck);
}

void BulkReceiveCommand::afterReceiveStartAck()
{
    const QByteArray reply = waitFor({sysex::MessageType::ACK, sysex::MessageType::RJC});
    if (handleFailure(reply))
        return;
    blockBytes = 0;
    sendBlockMessage(sysex::MessageType::HBR);
    setState(AwaitReceivedMessage);
}

void BulkReceiveCommand::onReceiveMessage()
{
    const QByteArray reply = waitFor({sysex::MessageType::HBS, sysex::MessageType::ESS, sysex::MessageType::RJC});
    if (handleFailure(reply))
        return;
    if (quint8(reply.at(5)) == sysex::MessageType::HBS)
        onReceivedPiece(reply);
    else
        onReceivedBlockEnd();
}

void BulkReceiveCommand::onReceivedPiece(const QByteArray &message)
{
    sysex::HBSDecoder decoder;
    try {
        decoder.decode(message);
    } catch (const sysex::msg_error &e) {
        errorPending = true;
        errorKind = e.code;
        handleFailure(message);
        return;
    }
    const BulkBlock *b = block();
    // A piece of another block (say, after a corrupted HBR named another area) is not our data.
    if (decoder.category() != b->category || decoder.kind() != b->kind || decoder.area() != quint16(b->area)) {
        abandon(CommandErrorCode::CommunicationError);
        return;
    }
    const QByteArray &piece = decoder.data();
    // More than announced: a piece arrived twice or the block is not the one measured.
    if (blockBytes + piece.size() > b->expectedSize) {
        abandon(CommandErrorCode::CommunicationError);
        return;
    }
    if (dataDevice->write(piece) != piece.size()) {
        abandon(CommandErrorCode::FileWriteError);
        return;
    }
    blockBytes += piece.size();
    bytesDone += piece.size();
    emitProgress();
    sendBlockMessage(sysex::MessageType::ACK);
    setState(AwaitReceivedMessage);
}

void BulkReceiveCommand::onReceivedBlockEnd()
{
    // Fewer bytes than announced: a piece was lost. The block is not acknowledged.
    if (blockBytes != block()->expectedSize) {
        abandon(CommandErrorCode::CommunicationError);
        return;
    }
    sendBlockMessage(sysex::MessageType::ACK);
    const int next = nextBlockWithPayload(currentBlock + 1);
    if (next >= 0) {
        currentBlock = next;
        startNextBlock();
        return;
    }
    endExchange(endWithExi);
}

void BulkReceiveCommand::startNextBlock()
{
    startBlock();
}

void BulkReceiveCommand::startBlock()
{
    const int direction = block()->direction;
    if (direction != lastDirection) {
        announceDirection(direction);
        return;
    }
    if (direction == BulkBlock::ToKeyboard) {
        BulkSendCommand::startBlock();
        return;
    }
    blockBytes = 0;
    sendBlockMessage(sysex::MessageType::HBR);
    setState(AwaitReceivedMessage);
}

void BulkReceiveCommand::finishFailed()
{
    resultVariant = failureResult();
    if (dataDevice && dataDevice->isOpen())
        dataDevice->close();
    stop();
}

void BulkReceiveCommand::finishCompleted()
{
    QByteArray bytes;
    if (dataDevice && dataDevice->isOpen()) {
        dataDevice->seek(0);
        bytes = dataDevice->readAll();
    }
    bool ok = selectForAccess();
    const QString name = ok ? readAreaName(&ok) : QString();
    if (!ok || done) {
        if (errorCode == CommandErrorCode::NoError)
            errorCode = CommandErrorCode::CommunicationError;
    }
    if (errorCode != CommandErrorCode::NoError || terminating) {
        // The data without its name is no exact copy of the area either.
        resultVariant = failureResult();
    } else {
        BulkReceiveCommandResult r;
        r.succeeded = true;
        r.category = category;
        r.area = area;
        r.data = bytes;
        r.name = name;
        r.error = errorCode;
        resultVariant = QVariant::fromValue(r);
    }
    if (dataDevice && dataDevice->isOpen())
        dataDevice->close();
    stop();
}

}
