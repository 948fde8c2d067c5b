// The one object through which callers talk to the keyboard: the port pair, the command queue and its thread.
#pragma once

#include "comm/AbstractCommand.h"
#include "comm/BulkSendCommandInfo.h"
#include "comm/CategoryMemoryCommandInfo.h"
#include "comm/ExpectedArea.h"
#include "file/HistoryFolder.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QSharedPointer>
#include <QString>

#include <functional>
#include <memory>

namespace qel::vkpr::midi {
class DeviceHandler;
}

namespace qel::vkpr::etc {
class GenericChecker;
}

namespace qel::vkpr::comm {

class CancelFanOut;
class CommunicationThread;

class KeyboardCommunicator : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(KeyboardCommunicator)

public:
    // Queue levels; a lower number always runs first.
    enum Priority : int {
        ClosingPriority = 0,        // reject and end-of-series commands
        IdentificationPriority = 1, // model name, identifier
        AreaListingPriority = 2,    // free for area listings
        QueryPriority = 3,          // category memory, data sizes
        HeavyPriority = 4,          // every long-running command
    };
    // Connects the caller's slots to a new command before it is queued (so no signal can be missed).
    using Wiring = std::function<void(AbstractCommand *)>;

    // When the first search for the keyboard's ports happens: before the constructor returns, or only
    // when the owner asks (the window searches without waiting for the answer).
    enum class PortSearch { AtConstruction, Deferred };

    // Opens the keyboard's ports (discovery on the current MIDI backend) and starts the thread.
    explicit KeyboardCommunicator(QObject *parent = nullptr, PortSearch search = PortSearch::AtConstruction);
    // Stops and joins the thread, then closes the ports.
    ~KeyboardCommunicator() override;

    bool openKeyboardPorts();
    // Drops every queued command without a report, then opens the ports again.
    bool reconnect();
    void closeKeyboardPorts();
    bool isConnected() const { return connected; }
    // Whether the last connect attempt found the keyboard held by another program.
    bool isKeyboardInUse() const;
    // What another program held at the last connect attempt: the ports' names.
    QStringList keyboardsInUse() const;

    // reconnect() without waiting: the search and the identification run on the communication thread
    // and keyboardSearchFinished() reports them. A search still queued or running is abandoned (it
    // reports nothing) for the new one.
    void startKeyboardSearch();
    bool isSearching() const { return !search.isNull(); }

    midi::DeviceHandler *handler() const { return deviceHandler; }

    // Where sends and deletes keep what they replace; off (nothing kept) until the front end sets it.
    // Set and read on the owner's thread.
    void setHistory(const file::HistoryFolder &folder) { historyFolder = folder; }
    const file::HistoryFolder &history() const { return historyFolder; }
    // The Vault folder where receives and sends leave a receipt of what an area holds now (for the
    // keyboard panes' marks); none (nothing kept) until the front end sets it. Owner's thread.
    void setReceiptVault(const QString &vaultRoot) { receiptVaultRoot = vaultRoot; }
    const QString &receiptVault() const { return receiptVaultRoot; }
    CommunicationThread *communicationThread() const { return thread; }

    // --- Building blocks for registration operations -------------------------------------------------
    // Owns a new command; the last holder takes it out of the cancel fan-out and deletes it on its
    // own (GUI) thread.
    static QSharedPointer<AbstractCommand> share(AbstractCommand *command);
    // Queues at a priority; a heavy command also announces newHeavyCommandRegistered().
    void queueCommand(const QSharedPointer<AbstractCommand> &command, int priority);
    // A failing command cancels every other heavy command, and is cancelled by theirs.
    void connectCancelFanOut(AbstractCommand *command);
    // The common path of every long-running command: wire, fan-out, queue at HeavyPriority.
    QSharedPointer<AbstractCommand> registerHeavyCommand(AbstractCommand *command, const Wiring &wire = {});

    // --- Short queries --------------------------------------------------------------------------------
    // finished(QVariant) with an AreaData goes queued to the receiver's slot (or functor).
    template <typename Receiver, typename Slot>
    QSharedPointer<AbstractCommand> registerAreaDataCommand(int category, int area, const Receiver *receiver,
                                                            Slot slot, int priority)
    {
        auto command = share(createAreaDataCommand(category, area));
        connect(command.data(), qOverload<QVariant>(&AbstractCommand::finished), receiver, slot,
                Qt::QueuedConnection);
        queueCommand(command, priority);
        return command;
    }
    // finished(QVariant) with a CategoryMemoryCommandResult goes to the receiver's slot.
    template <typename Receiver, typename Slot>
    QSharedPointer<AbstractCommand> registerCategoryMemoryCommand(int category, const CategoryMemoryCommandInfo &info,
                                                                  const Receiver *receiver, Slot slot)
    {
        auto command = share(createCategoryMemoryCommand(category, info));
        connect(command.data(), qOverload<QVariant>(&AbstractCommand::finished), receiver, slot);
        queueCommand(command, QueryPriority);
        return command;
    }

    // requestModelName() without waiting: finished(QString) with the model name (empty when the keyboard
    // did not answer) goes queued to the receiver's slot. Dropped unanswered by a new search.
    template <typename Receiver, typename Slot>
    QSharedPointer<AbstractCommand> registerModelNameCommand(const Receiver *receiver, Slot slot)
    {
        auto command = share(createModelNameCommand());
        connect(command.data(), qOverload<QString>(&AbstractCommand::finished), receiver, slot, Qt::QueuedConnection);
        queueCommand(command, IdentificationPriority);
        return command;
    }

    // Blocking requests: the calling thread waits (10 ms polls) until the command has answered.
    // An empty answer means the keyboard did not answer.
    QString requestModelName();
    QString requestIdentifierForVaultKeeper();
    // Sizes of the areas of a category as the current keyboard profile numbers them; empty when the
    // category does not exist on this keyboard.
    QList<unsigned> requestDataSizes(int category);
    QList<unsigned> requestDataSizes(int category, int firstArea, int lastArea);

    // --- Transfer, delete, backup, file copy and closing commands --------------------------------------
    // Their registration operations (registerAllDataBulkSendCommand, registerAllDataBulkReceiveCommand,
    // the file copy operations) go here too, built on registerHeavyCommand() / queueCommand(ClosingPriority).

    // Sends `bytes` to an area; a music preset send on keyboards that need it deletes the area first.
    // `checker` (may be null: then an occupied area is left alone) answers the replace question.
    QSharedPointer<AbstractCommand> registerBulkSendCommand(int category, int area, const QByteArray &bytes,
                                                            const ExpectedArea &expected,
                                                            etc::GenericChecker *checker,
                                                            const BulkSendCommandInfo &info, const Wiring &wire = {});
    // Receives an area; finished(QVariant) carries a BulkReceiveCommandResult. With `emptyAccepted`
    // (members of a bank or set) an empty area succeeds with no bytes.
    QSharedPointer<AbstractCommand> registerBulkReceiveCommand(int category, int area, const QString &infoText,
                                                               const ExpectedArea &expected, const Wiring &wire = {},
                                                               bool emptyAccepted = false);
    // Whether an area of `category` can be deleted on the current keyboard.
    static bool canDelete(int category);
    // Null (nothing queued) when the category does not exist on this keyboard or cannot be deleted.
    QSharedPointer<AbstractCommand> registerAreaDeleteCommand(int category, int area, const QString &name,
                                                              const Wiring &wire = {});
    // A backup of the whole memory in the current profile's layout; finished(QVariant) carries a
    // BulkReceiveCommandResult whose data is every area back to back.
    QSharedPointer<AbstractCommand> registerAllDataBulkReceiveCommand(const QString &infoText, const Wiring &wire = {});
    // A restore of a backup's payload; finished(QVariant) carries a BulkSendCommandResult whose area,
    // on failure, is the memory area reached (-1 when none was sent).
    QSharedPointer<AbstractCommand> registerAllDataBulkSendCommand(const QByteArray &payload, const QString &infoText,
                                                                   const Wiring &wire = {});
    // Refused (false, nothing queued) while a heavy command is queued or any bulk transfer runs.
    bool registerMultipleBulkSendEndCommand(int category, int area);
    bool registerRejectCommand(int category, int area);

signals:
    void newHeavyCommandRegistered();
    // Found: the ports are open and the texts are the keyboard's answers (empty when it gave none).
    void keyboardSearchFinished(bool found, const QString &modelName, const QString &identifier);
    void cancelRequestedFromCommand();

private:
    AbstractCommand *createAreaDataCommand(int category, int area);
    AbstractCommand *createModelNameCommand();
    AbstractCommand *createCategoryMemoryCommand(int category, const CategoryMemoryCommandInfo &info);

    void abandonKeyboardSearch();

    midi::DeviceHandler *deviceHandler;
    CommunicationThread *thread;
    std::shared_ptr<CancelFanOut> fanOut;
    bool connected = false;
    QSharedPointer<AbstractCommand> search;
    quint64 searchGeneration = 0;
    file::HistoryFolder historyFolder;
    QString receiptVaultRoot;
};

}
