/*
 * Searches for the keyboard's ports on the communication thread and, when they open, runs the
 * model name query and then the identifier query inline before stopping; onEnd() then reports all
 * three results through searched(). cancel() sets stopSearch, which openKeyboardPorts() is given,
 * and wakes the device so that a waiting search returns.
 */
#include "comm/KeyboardSearchCommand.h"

#include "comm/IdentifierForVaultKeeperCommand.h"
#include "comm/ModelNameCommand.h"
#include "midi/DeviceHandler.h"

namespace qel::vkpr::comm {

namespace {

// Runs an identification query here, on this thread, and returns its text.
QString ask(AbstractCommand &&query)
{
    QString text;
    QObject::connect(&query, qOverload<QString>(&AbstractCommand::finished), &query,
                     [&text](const QString &answer) { text = answer; }, Qt::DirectConnection);
    query.execute();
    return text;
}

}

KeyboardSearchCommand::KeyboardSearchCommand(midi::DeviceHandler *device, QObject *parent)
    : AbstractCommand(device, parent)
{
}

void KeyboardSearchCommand::cancel()
{
    AbstractCommand::cancel();
    stopSearch = true;
    if (device)
        device->wakeSearch();
}

void KeyboardSearchCommand::step()
{
    // isAborted() is checked after the search returns, so a cancel that arrives during the search
    // reports nothing found.
    found = device && device->openKeyboardPorts(&stopSearch) && !isAborted();
    if (found) {
        modelName = ask(ModelNameCommand(device));
        identifier = ask(IdentifierForVaultKeeperCommand(device));
    }
    stop();
}

void KeyboardSearchCommand::onEnd()
{
    emit searched(found, modelName, identifier);
}

}
