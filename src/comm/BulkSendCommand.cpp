// The sending side of the bulk exchange.
#include "comm/BulkSendCommand.h"

#include "app/AlwaysYesChecker.h"
#include "app/GenericChecker.h"
#include "app/Timing.h"
#include "comm/BulkSendCommandResult.h"
#include "data/KeyboardInfo.h"
#include "midi/DeviceHandler.h"
#include "midi/sysex/EXIEncoder.h"
#include "midi/sysex/HBSEncoder.h"
#include "midi/sysex/MessageType.h"
#include "midi/sysex/SBSEncoder.h"

#include <QIODevice>
#include <QThread>

namespace qel::vkpr::comm {

namespace {

constexpr int ModeToKeyboard = 3;
constexpr int SequencerCategory = 33;
constexpr int SongCategory = 36;
constexpr int DisplayCategory = 48;
// Marks the replace question; never a final error.
constexpr int ReplaceQuestion = 10;

}

BulkSendCommand::BulkSendCommand(midi::DeviceHandler *device, int category, int area, QIODevice *dataDevice,
                                 QObject *parent)
    : BulkDumpCommand(device, category, area, dataDevice, parent)
{
}

void BulkSendCommand::sendExi()
{
    // The user is taking time to answer: time enough for anything to happen at the keyboard.
    selectionMayHaveMoved();
    sendExiNow();
}

void BulkSendCommand::sendExiNow() const
{
    QByteArray msg;
    sysex::EXIEncoder().encode(msg);
    device->send(msg);
}

bool BulkSendCommand::isAborted() const
{
    if (!cancelEnabled)
        return false;
    if (!suspended)
        return aborted;
    // The user is deciding whether to cancel: keep the keyboard's exchange alive meanwhile.
    while (suspended) {
        sendExiNow();
        QThread::msleep(unsigned(etc::Timing::current().keepAliveMs.load()));
    }
    QThread::msleep(unsigned(etc::Timing::current().resumeMs.load()));
    return aborted;
}

void BulkSendCommand::step()
{
    switch (state) {
    case NotStarted: begin(); break;
    case AwaitSendAck: afterSendAck(); break;
    case AwaitBlockEndAck: afterBlockEndAck(); break;
    case Failed: finishFailed(); break;
    case Completed: finishCompleted(); break;
    default: break;
    }
}

QVariant BulkSendCommand::result() const
{
    BulkSendCommandResult r;
    r.error = errorCode;
    r.category = category;
    r.area = area;
    if (errorCode == CommandErrorCode::NoError && state == Completed)
        r.bytes = bytesTotal;
    return QVariant::fromValue(r);
}

void BulkSendCommand::begin()
{
    device->clearReceived();
    if (!portsOpen())
        return;
    if (checkExpectedArea())
        return;
    // A checker that says yes unasked stands for a question already answered by whoever looked at
    // the area before this command: another look would change nothing.
    if (!qobject_cast<etc::AlwaysYesChecker *>(replaceChecker.data())) {
        const bool occupied = occupiedSeen >= 0 ? occupiedSeen != 0 : isAreaOccupied();
        if (state == Failed)
            return;
        if (occupied && !confirmReplace()) {
            // Declined (or nobody to ask): nothing was sent, nothing went wrong.
            setState(Failed);
            return;
        }
    }

    QByteArray bytes;
    if (!dataDevice || !dataDevice->open(QIODevice::ReadOnly)) {
        errorCode = CommandErrorCode::FileReadError;
        setState(Failed);
        return;
    }
    bytes = dataDevice->readAll();
    dataDevice->close();

    if (!checkCapacity(bytes))
        return;

    appendBlock(BulkBlock::ToKeyboard, BulkBlock::Transfer, bytes);
    bytesTotal = bytes.size();

    if (!startAtFirstBlockWithPayload())
        return;
    pieces = sysex::HBSEncoder::splitPieces(block()->data);
    sendMessage(encoded(sysex::SBSEncoder(ModeToKeyboard)));
    setState(AwaitSendAck);
}

void BulkSendCommand::afterSendAck()
{
    const QByteArray reply = waitFor({sysex::MessageType::ACK, sysex::MessageType::RJC});
    if (handleFailure(reply))
        return;
    if (pieces.isEmpty()) {
        if (block()->category == SequencerCategory) {
            // Once the sequencer's last piece is in, the keyboard must see the block end.
            cancelEnabled = false;
            emit cancelDisableRequested();
        }
        sendBlockMessage(sysex::MessageType::ESS);
        setState(AwaitBlockEndAck);
        return;
    }
    sendNextPiece();
}

void BulkSendCommand::sendNextPiece()
{
    const BulkBlock *b = block();
    sysex::HBSEncoder encoder(b->category, b->kind, quint16(b->area));
    encoder.setData(pieces.first());
    sendMessage(encoded(encoder));
    bytesDone += pieces.first().size();
    emitProgress();
    pieces.removeFirst();
    setState(AwaitSendAck);
}

void BulkSendCommand::startBlock()
{
    pieces = sysex::HBSEncoder::splitPieces(block()->data);
    sendNextPiece();
}

void BulkSendCommand::afterBlockEndAck()
{
    const QByteArray reply = waitFor({sysex::MessageType::ACK, sysex::MessageType::RJC});
    if (handleFailure(reply))
        return;
    if (pauseMs != 0 && block()->category == DisplayCategory) {
        sendMessage(encoded(sysex::EXIEncoder()));
        QThread::msleep(unsigned(pauseMs));
        pauseMs = 0;
    }
    const int next = nextBlockWithPayload(currentBlock + 1);
    if (next >= 0) {
        currentBlock = next;
        startBlock();
        return;
    }
    // A sequencer send always ends with EBS.
    endExchange(endWithExi && category != SequencerCategory);
}

void BulkSendCommand::finishFailed()
{
    stop();
}

void BulkSendCommand::finishCompleted()
{
    if (errorCode == CommandErrorCode::NoError && !terminating)
        verifyStored();
    stop();
}

void BulkSendCommand::verifyStored()
{
    // Only a single area can be checked by its size; other exchanges have their own checks.
    if (blocks.size() != 1 || blocks.first()->direction != BulkBlock::ToKeyboard
        || blocks.first()->kind != BulkBlock::Transfer)
        return;
    // A refusal sent after the last acknowledgement (for example to a doubled ESS) arrives before
    // the answers to these reads; the keyboard then dropped the data.
    refusalSeen = false;
    unsigned occupied = 0, size = 0;
    if (!selectForAccess() || !readOne(AreaOccupied, &occupied) || !readOne(AreaSize, &size))
        return;
    if (refusalSeen || occupied == 0 || qint64(size) != blocks.first()->data.size())
        errorCode = CommandErrorCode::CommunicationError;
}

bool BulkSendCommand::repeatIsAmbiguous() const
{
    return lastSentType == sysex::MessageType::HBS || lastSentType == sysex::MessageType::ESS;
}

bool BulkSendCommand::isAreaOccupied()
{
    unsigned value = 0;
    if (!selectForAccess() || !readOne(AreaOccupied, &value))
        return false;
    return value != 0;
}

bool BulkSendCommand::checkExpectedArea()
{
    if (!verify)
        return false;
    bool occupied = false;
    QString name;
    int size = 0;
    if (!readAreaState(&occupied, &name, &size))
        return true;
    occupiedSeen = occupied ? 1 : 0;
    if (differsFromExpected(occupied, name, size)) {
        errorCode = CommandErrorCode::KeyboardDataDifferent;
        setState(Failed);
        return true;
    }
    return false;
}

bool BulkSendCommand::confirmReplace()
{
    if (!replaceChecker)
        return false;
    const QVariant question = replaceQuestion();
    // The checker emits waitRequired() on this (the asking) thread while its question is open.
    const auto keepAlive = connect(replaceChecker.data(), &etc::GenericChecker::waitRequired, this,
                                   &BulkSendCommand::sendExi, Qt::DirectConnection);
    const bool yes = replaceChecker->confirm(question);
    disconnect(keepAlive);
    return yes;
}

QVariant BulkSendCommand::replaceQuestion() const
{
    BulkSendCommandResult question;
    question.error = CommandErrorCode::T(ReplaceQuestion);
    question.category = category;
    question.area = area;
    return QVariant::fromValue(question);
}

bool BulkSendCommand::checkCapacity(const QByteArray &data)
{
    unsigned capacity = 0;
    if (!selectForAccess() || !readOne(AreaFreeCapacity, &capacity))
        return false;
    if (category == SongCategory) {
        const QString id = data::KeyboardInfo::currentIdentifier();
        if (id == QLatin1String("VK7-1") || id == QLatin1String("VK7-2-1") || id == QLatin1String("VK7-2-2"))
            capacity = data.startsWith("CMLF") ? 270000u : 0x50000u;
    }
    if (qint64(capacity) < data.size()) {
        errorCode = CommandErrorCode::MemoryFull;
        setState(Failed);
        return false;
    }
    return true;
}

}
