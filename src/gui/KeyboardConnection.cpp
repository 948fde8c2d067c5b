// Whether a keyboard is connected, and the way there.
#include "gui/KeyboardConnection.h"

#include "app/Timing.h"
#include "comm/KeyboardCommunicator.h"
#include "data/KeyboardInfo.h"
#include "gui/CommandProgressIndicator.h"

namespace qel::vkpr::gui {

KeyboardConnection::KeyboardConnection(comm::KeyboardCommunicator *keyboardCommunicator,
                                       CommandProgressIndicator *progressPanel, QObject *parent)
    : QObject(parent)
    , communicator(keyboardCommunicator)
    , panel(progressPanel)
{
    reconnectTimer.setSingleShot(true);
    connect(&reconnectTimer, &QTimer::timeout, this, &KeyboardConnection::challengeReconnect);
    connect(communicator, &comm::KeyboardCommunicator::keyboardSearchFinished, this,
            &KeyboardConnection::searchFinished);
}

bool KeyboardConnection::isSearching() const
{
    return communicator->isSearching();
}

void KeyboardConnection::retryWhenIdle()
{
    connect(panel, &CommandProgressIndicator::hided, this, &KeyboardConnection::challengeReconnect,
            Qt::UniqueConnection);
}

bool KeyboardConnection::reconnect()
{
    // A command is running: try again when the progress panel hides.
    if (!panel->isHidden()) {
        retryWhenIdle();
        return true;
    }
    // The answer comes to searchFinished(); a search still running is replaced.
    emit searchStarted();
    communicator->startKeyboardSearch();
    return connected;
}

void KeyboardConnection::searchFinished(bool, const QString &model, const QString &identifier)
{
    data::KeyboardInfo *profile = data::KeyboardInfo::selectIdentifiedKeyboard(identifier, model);
    if (!profile) {
        switchToDisconnected(communicator->isKeyboardInUse());
        return;
    }
    connected = true;
    emit connectedTo(profile);
}

void KeyboardConnection::challengeReconnect()
{
    disconnect(panel, &CommandProgressIndicator::hided, this, &KeyboardConnection::challengeReconnect);
    reconnect();
}

void KeyboardConnection::reconnectIfDisconnected()
{
    if (!connected)
        challengeReconnect();
}

void KeyboardConnection::devicePlugged()
{
    if (connected)
        return;
    // The keyboard's MIDI ports appear some time after the USB device itself; several notices in a
    // row give one attempt after the last.
    reconnectTimer.start(etc::Timing::current().reconnectDelayMs);
}

void KeyboardConnection::deviceUnplugged()
{
    if (!connected)
        return;
    if (!panel->isHidden()) {
        retryWhenIdle();
        return;
    }
    // A keyboard that is gone answers only when the reply limit has passed: wait for it without
    // holding up the window.
    removalCheck = communicator->registerModelNameCommand(this, &KeyboardConnection::removalCheckAnswered);
}

void KeyboardConnection::removalCheckAnswered(const QString &model)
{
    removalCheck.clear();
    QString name = model;
    if (connected && !data::KeyboardInfo::profileForModel(name))
        switchToDisconnected(false);
}

void KeyboardConnection::deviceChanged(etc::DeviceNotifyRegister::Change change, const QString &interfaceName)
{
    if (!etc::DeviceNotifyRegister::isKeyboardDevice(interfaceName))
        return;
    if (change == etc::DeviceNotifyRegister::DeviceArrival)
        devicePlugged();
    else if (change == etc::DeviceNotifyRegister::DeviceRemoveComplete)
        deviceUnplugged();
}

void KeyboardConnection::switchToDisconnected(bool inUse)
{
    connected = false;
    communicator->closeKeyboardPorts();
    emit disconnected(inUse);
}

}
