// Port pair, command registration and blocking requests.
#include "comm/KeyboardCommunicator.h"

#include "comm/AllDataBulkReceiveCommand.h"
#include "comm/AllDataBulkSendCommand.h"
#include "comm/AreaDataCommand.h"
#include "comm/AreaDeleteCommand.h"
#include "comm/AreaDeleteCommandInfo.h"
#include "comm/BulkReceiveCommand.h"
#include "comm/CancelFanOut.h"
#include "comm/CategoryMemoryCommand.h"
#include "comm/CommunicationThread.h"
#include "comm/DataSizesGetCommand.h"
#include "comm/IdentifierForVaultKeeperCommand.h"
#include "comm/KeyboardCommunicatorSupporter.h"
#include "comm/KeyboardSearchCommand.h"
#include "comm/ModelNameCommand.h"
#include "comm/MultipleBulkSendEndCommand.h"
#include "comm/MusicPresetBulkSendCommand.h"
#include "comm/RejectCommand.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "midi/DeviceHandler.h"

#include <QBuffer>
#include <QThread>

namespace qel::vkpr::comm {

namespace {
// Poll interval of the blocking requests: the waiting thread checks the supporter once per
// interval, so an answer can be noticed up to 10 ms after it arrives.
constexpr int BlockingPollMs = 10;

// Queues a command whose answer goes straight (on the communication thread) to the supporter, then
// waits for it; the command's own reply limits bound the wait.
template <typename Signal, typename Slot>
void runBlocking(KeyboardCommunicator &communicator, AbstractCommand *command, Signal answer,
                 KeyboardCommunicatorSupporter &supporter, Slot slot, int priority)
{
    // The wait below ends on the supporter's answered flag, so the flag must start cleared; one
    // left from an earlier answer would end the wait before this command had answered.
    supporter.clearAnswered();
    // The command is owned from here on; the shared pointer's deleter, not this function, disposes
    // of it.
    auto shared = KeyboardCommunicator::share(command);
    // Direct, so the slot runs on the communication thread that emits the answer: the calling
    // thread sits in the sleep loop below and handles no events, so a queued call to the supporter
    // would not be delivered during the wait.
    QObject::connect(command, answer, &supporter, slot, Qt::DirectConnection);
    communicator.queueCommand(shared, priority);
    // Drops this function's reference at once; the queue's copy keeps the command alive until it
    // has run, and whichever holder is last disposes of it.
    shared.reset();
    // Ends only when the connected signal has reached the supporter, so the command must emit it
    // on every outcome, failure included.
    while (!supporter.isAnswered())
        QThread::msleep(BlockingPollMs);
}
}

// The device handler and the fan-out exist before any port search or thread start, and the relay
// connection is made before any command can join the fan-out.
KeyboardCommunicator::KeyboardCommunicator(QObject *parent, PortSearch portSearch)
    : QObject(parent)
    , deviceHandler(new midi::DeviceHandler())
    , thread(nullptr)
    , fanOut(std::make_shared<CancelFanOut>())
{
    // The relay reaches the commands through the fan-out, never through a connection to each: a
    // connection would call into a command the GUI thread may be deleting at that moment.
    connect(this, &KeyboardCommunicator::cancelRequestedFromCommand, this, [fan = fanOut] { fan->cancelAll(); },
            Qt::DirectConnection);
    // With Deferred, connected stays false until reconnect() or a finished search sets it.
    if (portSearch == PortSearch::AtConstruction)
        connected = openKeyboardPorts();
    // Commands can be queued only from here on, since queueCommand() goes through this thread.
    thread = new CommunicationThread();
    thread->start(QThread::InheritPriority);
}

KeyboardCommunicator::~KeyboardCommunicator()
{
    // A search in progress ends at once instead of running out its time limits.
    abandonKeyboardSearch();
    // The thread is stopped and joined before the ports close, so the handler is closed and
    // deleted only after the communication thread has finished.
    thread->quit();
    thread->wait();
    delete thread;
    deviceHandler->close();
    delete deviceHandler;
}

bool KeyboardCommunicator::openKeyboardPorts()
{
    // Unlike the constructor and reconnect(), a direct call does not store the result in
    // connected.
    return deviceHandler->openKeyboardPorts();
}

bool KeyboardCommunicator::reconnect()
{
    // The search is abandoned first: its pointer is reset, so a search report still on its way
    // finds no search and changes nothing.
    abandonKeyboardSearch();
    // Queued commands are dropped so that none of them runs while the ports are reopened.
    thread->clearAll();
    connected = openKeyboardPorts();
    return connected;
}

bool KeyboardCommunicator::isKeyboardInUse() const
{
    return deviceHandler->isInUseElsewhere();
}

QStringList KeyboardCommunicator::keyboardsInUse() const
{
    return deviceHandler->heldElsewhere();
}

void KeyboardCommunicator::startKeyboardSearch()
{
    abandonKeyboardSearch();
    thread->clearAll();
    // connected reads false from now until the search reports.
    connected = false;
    // Created without a parent; only the shared pointer made below owns it.
    auto *command = new KeyboardSearchCommand(deviceHandler);
    // Each search gets a new number, captured by the report handler. Example: search 3 is
    // abandoned and search 4 starts; a report from 3 arrives carrying 3, which differs from 4, and
    // is ignored.
    const quint64 generation = ++searchGeneration;
    // Queued: the command reports from the communication thread, and the handler must run on this
    // object's thread, where search and connected are read and written.
    connect(command, &KeyboardSearchCommand::searched, this,
            [this, generation](bool found, const QString &modelName, const QString &identifier) {
                if (generation != searchGeneration || !search)
                    return;                     // abandoned for a newer search
                // Reset before the signal, so a receiver calling isSearching() already sees false.
                search.reset();
                connected = found;
                emit keyboardSearchFinished(found, modelName, identifier);
            },
            Qt::QueuedConnection);
    // The queue keeps its own copy; this member is what abandonKeyboardSearch() and the report
    // handler test.
    search = share(command);
    queueCommand(search, IdentificationPriority);
}

void KeyboardCommunicator::abandonKeyboardSearch()
{
    if (!search)
        return;
    // Only asks the command to stop; the queue's reference keeps it alive until it has ended.
    search->cancel();
    search.reset();
}

void KeyboardCommunicator::closeKeyboardPorts()
{
    // The search holds the port pair until it ends: end it rather than wait for it.
    abandonKeyboardSearch();
    deviceHandler->close();
    connected = false;
}

QSharedPointer<AbstractCommand> KeyboardCommunicator::share(AbstractCommand *command)
{
    // The deleter runs when the last copy goes, whether held by a caller, the queue or the search.
    // Leaving the fan-out first means no later cancelAll() reaches the command, and deleteLater()
    // defers the deletion to the event loop of the command's thread.
    return QSharedPointer<AbstractCommand>(command, [](AbstractCommand *c) {
        c->leaveCancelFanOut();
        c->deleteLater();
    });
}

void KeyboardCommunicator::queueCommand(const QSharedPointer<AbstractCommand> &command, int priority)
{
    thread->enqueue(command, priority);
    // Announced after the enqueue, so a receiver of the signal already finds the command in the
    // queue.
    if (priority == HeavyPriority)
        emit newHeavyCommandRegistered();
}

void KeyboardCommunicator::connectCancelFanOut(AbstractCommand *command)
{
    // Direct, so the relay fires on the failing command's thread; the constructor's connection
    // turns the relay into a fan-out cancelAll().
    connect(command, &AbstractCommand::cancelRequested, this, &KeyboardCommunicator::cancelRequestedFromCommand,
            Qt::DirectConnection);
    // Joining makes this command one of those that cancelAll() reaches.
    command->joinCancelFanOut(fanOut);
}

QSharedPointer<AbstractCommand> KeyboardCommunicator::registerHeavyCommand(AbstractCommand *command, const Wiring &wire)
{
    // Shared first, so the command already has an owner while the caller's wiring runs.
    auto shared = share(command);
    if (wire)
        wire(command);
    connectCancelFanOut(command);
    queueCommand(shared, HeavyPriority);
    return shared;
}

QSharedPointer<AbstractCommand> KeyboardCommunicator::registerBulkSendCommand(int category, int area,
                                                                             const QByteArray &bytes,
                                                                             const ExpectedArea &expected,
                                                                             etc::GenericChecker *checker,
                                                                             const BulkSendCommandInfo &info,
                                                                             const Wiring &wire)
{
    // The plain bulk send is used for every other category, and also for this one when there is no
    // profile or the profile does not call for it.
    constexpr int MusicPresetCategory = 39;
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    BulkSendCommand *command;
    if (profile && profile->usesMusicPresetBulkSend() && category == MusicPresetCategory) {
        auto *preset = new MusicPresetBulkSendCommand(deviceHandler, category, area, nullptr);
        // The delete time comes from the profile, which is known to be non-null in this branch.
        preset->setDeleteMs(profile->musicPresetDeleteMs());
        command = preset;
    } else {
        command = new BulkSendCommand(deviceHandler, category, area, nullptr);
    }
    // The buffer belongs to the command (its Qt child) and goes with it.
    auto *buffer = new QBuffer(command);
    buffer->setData(bytes);
    command->setDataDevice(buffer);
    command->setExpectedArea(expected);
    command->setReplaceChecker(checker);
    // With no profile the send does not end with EXI.
    command->setEndWithExi(profile && profile->endsBulkWithExi());
    command->setInfo(QVariant::fromValue(info));
    return registerHeavyCommand(command, wire);
}

QSharedPointer<AbstractCommand> KeyboardCommunicator::registerBulkReceiveCommand(int category, int area,
                                                                                const QString &infoText,
                                                                                const ExpectedArea &expected,
                                                                                const Wiring &wire,
                                                                                bool emptyAccepted)
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    // Without a parent, like every command here: the shared pointer alone owns it, and the empty
    // buffer, its child, receives the data.
    auto *command = new BulkReceiveCommand(deviceHandler, category, area, nullptr);
    command->setDataDevice(new QBuffer(command));
    command->setExpectedArea(expected);
    command->setEmptyAccepted(emptyAccepted);
    command->setEndWithExi(profile && profile->endsBulkWithExi());
    command->setInfo(infoText);
    return registerHeavyCommand(command, wire);
}

bool KeyboardCommunicator::canDelete(int category)
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    const data::DataCategory *dataCategory = data::DataCategory::categoryForNumber(category);
    // All four conditions must hold; with no profile or an unknown category number the later tests
    // are never reached and the answer is false.
    return profile && dataCategory && profile->holds(dataCategory) && dataCategory->isDeletable();
}

QSharedPointer<AbstractCommand> KeyboardCommunicator::registerAreaDeleteCommand(int category, int area,
                                                                               const QString &name,
                                                                               const Wiring &wire)
{
    if (!canDelete(category))
        return {};
    // canDelete() has just returned true, so this profile is non-null when the estimate is read
    // from it.
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    auto *command = new AreaDeleteCommand(deviceHandler, category, area);
    command->setEstimatedMs(profile->deleteMs(category));
    AreaDeleteCommandInfo info;
    info.name = name;
    info.category = category;
    info.area = area;
    command->setInfo(QVariant::fromValue(info));
    return registerHeavyCommand(command, wire);
}

namespace {
// The backup layout and display pictures of the current profile.
template <typename Command>
void setUpWholeMemoryExchange(Command *command, bool save)
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    QList<unsigned> sizes;
    // Without a profile the sizes and pictures stay empty and the exchange does not end with EXI.
    for (int size : profile ? profile->backupAreaSizes() : QList<int>())
        sizes << unsigned(size);
    command->setAreaSizes(sizes);
    command->setDisplayImages(profile ? profile->backupDisplayImages(save) : QList<QByteArray>());
    command->setEndWithExi(profile && profile->endsBulkWithExi());
}
}

QSharedPointer<AbstractCommand> KeyboardCommunicator::registerAllDataBulkReceiveCommand(const QString &infoText,
                                                                                       const Wiring &wire)
{
    auto *command = new AllDataBulkReceiveCommand(deviceHandler, nullptr);
    command->setDataDevice(new QBuffer(command));
    // true for a backup (receive); the restore passes false, so each direction gets its own
    // pictures.
    setUpWholeMemoryExchange(command, true);
    command->setInfo(infoText);
    return registerHeavyCommand(command, wire);
}

QSharedPointer<AbstractCommand> KeyboardCommunicator::registerAllDataBulkSendCommand(const QByteArray &payload,
                                                                                    const QString &infoText,
                                                                                    const Wiring &wire)
{
    auto *command = new AllDataBulkSendCommand(deviceHandler, nullptr);
    auto *buffer = new QBuffer(command);
    buffer->setData(payload);
    command->setDataDevice(buffer);
    setUpWholeMemoryExchange(command, false);
    command->setInfo(infoText);
    return registerHeavyCommand(command, wire);
}

bool KeyboardCommunicator::registerMultipleBulkSendEndCommand(int category, int area)
{
    // Only the last send of a series may close it.
    if (thread->isQueuedOrRunning(HeavyPriority) || BulkDumpCommand::bulkTransferRunning())
        return false;
    // Queued at the level that runs ahead of everything else still waiting.
    queueCommand(share(new MultipleBulkSendEndCommand(deviceHandler, category, area)), ClosingPriority);
    return true;
}

bool KeyboardCommunicator::registerRejectCommand(int category, int area)
{
    // Always queued; true is the only result.
    queueCommand(share(new RejectCommand(deviceHandler, category, area)), ClosingPriority);
    return true;
}

AbstractCommand *KeyboardCommunicator::createAreaDataCommand(int category, int area)
{
    // Returned unowned; the register templates in the header share it at once.
    return new AreaDataCommand(deviceHandler, category, area);
}

AbstractCommand *KeyboardCommunicator::createCategoryMemoryCommand(int category, const CategoryMemoryCommandInfo &info)
{
    return new CategoryMemoryCommand(deviceHandler, category, info);
}

AbstractCommand *KeyboardCommunicator::createModelNameCommand()
{
    return new ModelNameCommand(deviceHandler);
}

QString KeyboardCommunicator::requestModelName()
{
    KeyboardCommunicatorSupporter supporter(this);
    // The supporter lives on this stack frame; runBlocking() does not return until the command has
    // answered it.
    runBlocking(*this, new ModelNameCommand(deviceHandler), qOverload<QString>(&AbstractCommand::finished), supporter,
                &KeyboardCommunicatorSupporter::stringSlot, IdentificationPriority);
    return supporter.stringAnswer();
}

QString KeyboardCommunicator::requestIdentifierForVaultKeeper()
{
    KeyboardCommunicatorSupporter supporter(this);
    runBlocking(*this, new IdentifierForVaultKeeperCommand(deviceHandler), qOverload<QString>(&AbstractCommand::finished),
                supporter, &KeyboardCommunicatorSupporter::identifierForVaultKeeperStringSlot, IdentificationPriority);
    return supporter.identifierAnswer();
}

QList<unsigned> KeyboardCommunicator::requestDataSizes(int category)
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    const data::DataCategory *dataCategory = data::DataCategory::categoryForNumber(category);
    // No command is queued when the category cannot be placed in the current profile.
    if (!profile || !dataCategory || !profile->holds(dataCategory))
        return {};
    return requestDataSizes(category, profile->firstAreaIndex(dataCategory), profile->lastAreaIndex(dataCategory));
}

QList<unsigned> KeyboardCommunicator::requestDataSizes(int category, int firstArea, int lastArea)
{
    KeyboardCommunicatorSupporter supporter(this);
    // Queued at QueryPriority: it waits behind the closing and identification commands but runs
    // ahead of heavy ones.
    runBlocking(*this, new DataSizesGetCommand(deviceHandler, category, firstArea, lastArea),
                qOverload<QVariant>(&AbstractCommand::finished), supporter, &KeyboardCommunicatorSupporter::IntListSlot,
                QueryPriority);
    return supporter.listAnswer();
}

}
