// Owns the keyboard's input and output port and gives commands serialised send, take and clear.
#pragma once

#include "midi/DeviceLocks.h"
#include "midi/DeviceSearcher.h"
#include "midi/InDeviceInfoList.h"
#include "midi/OutDeviceInfoList.h"

#include <QByteArray>
#include <QObject>
#include <mutex>

#include <atomic>
#include <memory>

namespace qel::vkpr::midi {

class InDevice;
class OutDevice;

class DeviceHandler : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(DeviceHandler)

public:
    explicit DeviceHandler(QObject *parent = nullptr);
    // Closes the pair: the ports' input threads must not outlive it.
    ~DeviceHandler() override;

    // Closes, enumerates the current backend and opens the pair that answers the discovery question.
    // No candidate that another program holds is asked. A set `stop` (seen at once after wakeSearch())
    // ends the search without a pair.
    bool openKeyboardPorts(const std::atomic<bool> *stop = nullptr);
    // Makes a running search look at its stop flag; takes no lock, so any thread may call it.
    void wakeSearch();
    // Refuses (false) a pair that another program talks to: the device's lock is held while open.
    bool open(const InDeviceInfo &in, const OutDeviceInfo &out);
    void close();
    // Whether the last open or search failed because another program holds the keyboard.
    bool isInUseElsewhere();
    // The ports whose device another program held at the last open or search, by name.
    QStringList heldElsewhere();
    bool isOpen();
    void send(const QByteArray &msg);
    // The oldest received message; empty when there is none or no input port.
    QByteArray takeReceived();
    void clearReceived();
    // Blocks until a message is queued or timeoutMs passed, instead of polling takeReceived().
    // Waits without the handler lock, so that closing or reopening the pair never waits for a reply;
    // closing ends the wait at once.
    bool waitForReceived(int timeoutMs);

    // Descriptions of the open pair; default-constructed when no pair is open.
    InDeviceInfo inputInfo();
    OutDeviceInfo outputInfo();

signals:
    // Emitted on the input thread, so receivers in other threads get it queued.
    void received();

private:
    InDeviceInfoList inDeviceInfoList;
    OutDeviceInfoList outDeviceInfoList;
    // Shared with a reply wait in progress, which keeps a closed port alive until it has woken up.
    std::shared_ptr<InDevice> inDevice;
    // Opened on whichever thread searches (often the communication thread), so it has no QObject
    // parent: a parent in the window's thread cannot take children created there.
    std::unique_ptr<OutDevice> outDevice;
    DeviceSearcher deviceSearcher;
    // The open pair's devices; during a search, every candidate's.
    DeviceLocks deviceLocks;
    bool inUseElsewhere = false;
    QStringList held;
    // Taken by the GUI thread, the communication thread and discovery; a std:: type so that race
    // checkers see it.
    std::recursive_mutex handlerLock;

    bool openPair(const InDeviceInfo &in, const OutDeviceInfo &out);
};

}
