// Whether a keyboard is connected, and the way there: the search, the reconnect after the keyboard
// is plugged in (after a delay), the check after it is pulled out, and the retry once a running
// command has ended.
#pragma once

#include "app/DeviceNotifyRegister.h"

#include <QObject>
#include <QTimer>
#include <QWeakPointer>

namespace qel::vkpr::comm {
class AbstractCommand;
class KeyboardCommunicator;
}

namespace qel::vkpr::data {
class KeyboardInfo;
}

namespace qel::vkpr::gui {

class CommandProgressIndicator;

class KeyboardConnection : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(KeyboardConnection)

public:
    // `panel` visible means a command is running: changes wait until it hides.
    KeyboardConnection(comm::KeyboardCommunicator *communicator, CommandProgressIndicator *panel, QObject *parent);

    bool isConnected() const { return connected; }
    bool isReconnectPending() const { return reconnectTimer.isActive(); }
    bool isSearching() const;
    // A removal notice's question to the keyboard has not been answered yet.
    bool isRemovalCheckPending() const { return !removalCheck.isNull(); }

signals:
    void searchStarted();
    void connectedTo(const qel::vkpr::data::KeyboardInfo *profile);
    // `inUse`: another program holds the keyboard.
    void disconnected(bool inUse);

public slots:
    // Starts the search and returns at once: whether a keyboard is connected now (true while a
    // command runs: the search then waits for it).
    bool reconnect();
    void challengeReconnect();
    void reconnectIfDisconnected();
    void devicePlugged();
    void deviceUnplugged();
    void deviceChanged(qel::vkpr::etc::DeviceNotifyRegister::Change change, const QString &interfaceName);
    void searchFinished(bool found, const QString &model, const QString &identifier);
    // No profile for the model name means the keyboard is gone.
    void removalCheckAnswered(const QString &model);

private:
    void retryWhenIdle();
    void switchToDisconnected(bool inUse);

    comm::KeyboardCommunicator *communicator;
    CommandProgressIndicator *panel;
    QTimer reconnectTimer;
    QWeakPointer<comm::AbstractCommand> removalCheck;
    bool connected = false;
};

}
