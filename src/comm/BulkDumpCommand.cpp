// The exchange machinery shared by every bulk command.
#include "comm/BulkDumpCommand.h"

#include "app/Timing.h"
#include "midi/DeviceHandler.h"
#include "midi/sysex/ACKEncoder.h"
#include "midi/sysex/Decoder.h"
#include "midi/sysex/EBSEncoder.h"
#include "midi/sysex/ERREncoder.h"
#include "midi/sysex/ESSEncoder.h"
#include "midi/sysex/EXIEncoder.h"
#include "midi/sysex/HBREncoder.h"
#include "midi/sysex/MessageType.h"
#include "midi/sysex/RJCEncoder.h"
#include "midi/sysex/msg_error.h"

#include <atomic>
#include <QThread>

namespace qel::vkpr::comm {

namespace {

// Counts bulk commands between onStart and onEnd across all instances and threads;
// bulkTransferRunning reads it.
std::atomic<qint64> runningTransfers{0};

constexpr int AllDataCategory = 31;
constexpr int DisplayCategory = 48;

// Names longer than this are compared by their first characters only.
constexpr int NameCompareLength = 12;
// Reply waits wake at least this often, so a wait that started on ports since closed or reopened
// soon looks at the current ones.
constexpr int WaitSliceMs = 20;

// Example: "Piano Grand Extra " is cut to 12 characters, "Piano Grand ", then trimmed to "Piano
// Grand". The name also ends early at a NUL or a character above 255.
QString comparableName(const QString &name)
{
    QString text;
    for (QChar c : name) {
        if (c.unicode() > 255 || c.unicode() == 0)
            break;
        text.append(c);
        if (text.size() == NameCompareLength)
            break;
    }
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

}

BulkDumpCommand::BulkDumpCommand(midi::DeviceHandler *device, int category, int area, QIODevice *dataDevice,
                                 QObject *parent)
    : SystemParameterCommand(device, parent)
    , category(category)
    , area(area)
    , dataDevice(dataDevice)
{
    // The clock runs from construction; setState and the retry path restart it, and waitFor
    // measures its timeout from it.
    clock.start();
}

BulkDumpCommand::~BulkDumpCommand()
{
    // The command owns its blocks.
    qDeleteAll(blocks);
}

bool BulkDumpCommand::bulkTransferRunning()
{
    return runningTransfers.load() > 0;
}

void BulkDumpCommand::setDisplayImages(const QList<QByteArray> &images)
{
    displayImages = images;
}

bool BulkDumpCommand::hasPayload(const BulkBlock *b) const
{
    // A send block counts when it has bytes; a receive block counts when the keyboard announced a
    // nonzero size. Blocks without payload are skipped when choosing where to start.
    return b->direction == BulkBlock::ToKeyboard ? !b->data.isEmpty() : b->expectedSize != 0;
}

void BulkDumpCommand::setExpectedArea(const ExpectedArea &expected)
{
    verify = expected.verify;
    expectedOccupied = expected.occupied;
    expectedName = expected.name;
    expectedSize = expected.size;
}

void BulkDumpCommand::onStart()
{
    ++runningTransfers;
}

void BulkDumpCommand::onEnd()
{
    --runningTransfers;
}

QByteArray BulkDumpCommand::encoded(const sysex::Encoder &encoder)
{
    QByteArray msg;
    encoder.encode(msg);
    return msg;
}

// The new block takes the command's category and area; the picture and memory-area helpers
// overwrite both.
BulkBlock *BulkDumpCommand::appendBlock(int direction, int kind, const QByteArray &data, int expectedSize)
{
    auto *b = new BulkBlock;
    b->direction = direction;
    b->category = category;
    b->area = area;
    b->kind = kind;
    b->data = data;
    b->expectedSize = expectedSize;
    blocks.append(b);
    return b;
}

BulkBlock *BulkDumpCommand::appendDisplayImageBlock(const QByteArray &image)
{
    BulkBlock *b = appendBlock(BulkBlock::ToKeyboard, BulkBlock::Transfer, image);
    b->category = DisplayCategory;
    b->area = 0;
    return b;
}

BulkBlock *BulkDumpCommand::appendMemoryAreaBlock(int direction, int index, const QByteArray &data, int expectedSize)
{
    BulkBlock *b = appendBlock(direction, BulkBlock::MemoryArea, data, expectedSize);
    b->category = AllDataCategory;
    b->area = index;
    return b;
}

bool BulkDumpCommand::keyboardLayoutMatches(CommandErrorCode::T mismatch)
{
    const QList<unsigned> sizes = readAreaSizes(AllDataCategory);
    // The reported sizes must match the profile's exactly, in count and order, and the read must
    // not have spoiled the exchange (done). An empty reply always fails.
    if (!done && !sizes.isEmpty() && sizes == areaSizes)
        return true;
    errorCode = mismatch;
    setState(Failed);
    return false;
}

qint64 BulkDumpCommand::payloadBytes() const
{
    qint64 total = 0;
    for (const BulkBlock *b : blocks)
        if (hasPayload(b))
            total += b->direction == BulkBlock::ToKeyboard ? b->data.size() : b->expectedSize;
    return total;
}

BulkBlock *BulkDumpCommand::block() const
{
    // An index out of range yields null; callers then fall back to the command's own category and
    // area.
    return currentBlock >= 0 && currentBlock < blocks.size() ? blocks.at(currentBlock) : nullptr;
}

int BulkDumpCommand::nextBlockWithPayload(int from) const
{
    for (int i = qMax(0, from); i < blocks.size(); ++i)
        if (hasPayload(blocks.at(i)))
            return i;
    return -1;
}

bool BulkDumpCommand::startAtFirstBlockWithPayload()
{
    currentBlock = nextBlockWithPayload(0);
    if (currentBlock >= 0)
        return true;
    // With no block to move, the command fails as a format error, and currentBlock is set to 0 so
    // it still points at a valid index.
    currentBlock = 0;
    errorCode = CommandErrorCode::FileFormatError;
    setState(Failed);
    return false;
}

void BulkDumpCommand::sendMessage(const QByteArray &msg)
{
    // What a bulk exchange does to the selection is the keyboard's business.
    selectionMayHaveMoved();
    // Once aborted with cancel enabled, the intended message is replaced by an RJC for the current
    // block. terminating is set last, so the Failed state above takes effect, and from then on
    // setState no longer changes the state.
    if (cancelEnabled && isAborted()) {
        const BulkBlock *b = block();
        device->send(encoded(sysex::RJCEncoder(b ? b->category : category, b ? b->kind : int(BulkBlock::Transfer),
                                               quint16(b ? b->area : area))));
        errorCode = CommandErrorCode::Cancelled;
        if (!terminating)
            state = Failed;
        clock.restart();
        retries = 0;
        terminating = true;
        lastSentType = sysex::MessageType::RJC;
        return;
    }
    device->send(msg);
    // Byte 5 is read as the message type, as handleFailure and skippedWhileWaiting also read it; a
    // message of 5 bytes or fewer leaves lastSentType unchanged.
    if (msg.size() > 5)
        lastSentType = quint8(msg.at(5));
}

void BulkDumpCommand::sendBlockMessage(int type)
{
    const BulkBlock *b = block();
    const int c = b ? b->category : category;
    const int k = b ? b->kind : int(BulkBlock::Transfer);
    const quint16 a = quint16(b ? b->area : area);
    switch (type) {
    case sysex::MessageType::ACK: sendMessage(encoded(sysex::ACKEncoder(c, k, a))); break;
    case sysex::MessageType::RJC: sendMessage(encoded(sysex::RJCEncoder(c, k, a))); break;
    case sysex::MessageType::ESS: sendMessage(encoded(sysex::ESSEncoder(c, k, a))); break;
    case sysex::MessageType::EBS: sendMessage(encoded(sysex::EBSEncoder(c, k, a))); break;
    case sysex::MessageType::HBR: sendMessage(encoded(sysex::HBREncoder(c, k, a))); break;
    default: break;
    }
}

void BulkDumpCommand::setState(int s)
{
    // Once terminating, the state is frozen, but the clock and the retry count still reset.
    if (!terminating)
        state = s;
    clock.restart();
    retries = 0;
}

QByteArray BulkDumpCommand::waitFor(const QList<int> &types)
{
    // The limit counts from the last clock restart, not from this call. A timeout sets a pending
    // error of kind 0 and returns an empty message.
    const qint64 limit = etc::Timing::current().replyMs;
    for (;;) {
        const qint64 elapsed = clock.elapsed();
        if (elapsed > limit) {
            errorPending = true;
            errorKind = 0;
            return {};
        }
        // Messages of other types are taken from the queue and dropped.
        const QByteArray msg = device->takeReceived();
        if (msg.isEmpty()) {
            // Sleeps on the input queue; without an input port there is nothing to wake us.
            if (!device->waitForReceived(int(qMin<qint64>(limit - elapsed + 1, WaitSliceMs))))
                QThread::usleep(200);
            continue;
        }
        try {
            const int type = sysex::Decoder::getType(msg);
            // A message that is not framed as ours counts as malformed: the keyboard repeats on ERR.
            sysex::Decoder::checkHeader(msg);
            sysex::Decoder::checkFooter(msg);
            if (types.contains(type))
                return msg;
        } catch (const sysex::msg_error &e) {
            errorPending = true;
            // A malformed message is returned with its error code pending, so handleFailure can
            // answer it with an ERR of that kind.
            errorKind = e.code;
            return msg;
        }
    }
}

void BulkDumpCommand::endExchange(bool exi)
{
    // The closing message names the last block.
    currentBlock = blocks.size() - 1;
    if (exi)
        sendMessage(encoded(sysex::EXIEncoder()));
    else
        sendBlockMessage(sysex::MessageType::EBS);
    setState(Completed);
}

void BulkDumpCommand::abandon(CommandErrorCode::T error)
{
    const BulkBlock *b = block();
    // The RJC is sent directly, so sendMessage's cancel handling cannot replace it. setState runs
    // before terminating is set, so the state does become Failed.
    device->send(encoded(sysex::RJCEncoder(b ? b->category : category, b ? b->kind : int(BulkBlock::Transfer),
                                           quint16(b ? b->area : area))));
    lastSentType = sysex::MessageType::RJC;
    errorCode = error;
    setState(Failed);
    terminating = true;
}

bool BulkDumpCommand::handleFailure(const QByteArray &reply)
{
    if (!errorPending) {
        // With no pending error, only an RJC from the keyboard counts as a failure; any other
        // reply returns false and the caller carries on.
        if (reply.size() > 5 && quint8(reply.at(5)) == sysex::MessageType::RJC) {
            errorCode = CommandErrorCode::CommunicationError;
            setState(Failed);
            return true;
        }
        return false;
    }
    errorPending = false;
    if (errorKind == 0 && repeatIsAmbiguous()) {
        // The keyboard answers ERR by repeating its last message, and that repeat looks the same
        // whether our message or its answer was lost: going on could skip or double a piece.
        abandon(CommandErrorCode::CommunicationError);
        return true;
    }
    // Counting: retries 0, 1 and 2 each send an ERR, so three ERRs go out and the fourth failure
    // abandons. setState resets the count to 0.
    if (retries > 2) {
        abandon(CommandErrorCode::RetryOver);
        return true;
    }
    ++retries;
    device->send(encoded(sysex::ERREncoder(errorKind)));
    clock.restart();
    return true;
}

bool BulkDumpCommand::selectForAccess()
{
    // A failed selection marks the command Failed.
    if (select({{SelectCategory, category}, {SelectMode, AreaAccess}, {SelectArea, area}}))
        return true;
    setState(Failed);
    return false;
}

bool BulkDumpCommand::readOne(int number, unsigned *value)
{
    const QList<unsigned> values = readParameter(1, number, 0);
    // A reply that came with a spoiled exchange (done already set) is not trusted either.
    if (values.size() != 1 || done) {
        if (errorCode == CommandErrorCode::NoError)
            errorCode = CommandErrorCode::CommunicationError;
        setState(Failed);
        return false;
    }
    *value = values.first();
    return true;
}

bool BulkDumpCommand::readAreaState(bool *occupied, QString *name, int *size)
{
    unsigned value = 0;
    if (!selectForAccess() || !readOne(AreaOccupied, &value))
        return false;
    *occupied = value != 0;
    name->clear();
    *size = 0;
    // An empty area returns true with the name cleared and size 0, without reading either.
    if (!*occupied)
        return true;
    bool ok = false;
    *name = readAreaName(&ok);
    if (!ok || done) {
        if (errorCode == CommandErrorCode::NoError)
            errorCode = CommandErrorCode::CommunicationError;
        setState(Failed);
        return false;
    }
    if (!readOne(AreaSize, &value))
        return false;
    *size = int(value);
    return true;
}

bool BulkDumpCommand::differsFromExpected(bool occupied, const QString &name, int size) const
{
    // A difference in occupancy always counts. Then category 35 compares nothing more, 37, 38 and
    // 45 compare size only, and every other category compares size and the name by comparableName.
    if (occupied != expectedOccupied)
        return true;
    switch (category) {
    case 35:
        return false;
    case 37:
    case 38:
    case 45:
        return size != expectedSize;
    default:
        return size != expectedSize || comparableName(name) != comparableName(expectedName);
    }
}

void BulkDumpCommand::emitProgress()
{
    // Both counts are narrowed to int for the signal.
    emit progress(int(bytesDone), int(bytesTotal));
}

void BulkDumpCommand::skippedWhileWaiting(const QByteArray &msg)
{
    // Only RJC sets the flag, and nothing here clears it; AllDataBulkSendCommand::verifyStored
    // resets it before its read.
    if (msg.size() > 5 && quint8(msg.at(5)) == sysex::MessageType::RJC)
        refusalSeen = true;
}

}
