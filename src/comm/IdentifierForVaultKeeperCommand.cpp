// Identifier query: 8 values of system parameter 2.
#include "comm/IdentifierForVaultKeeperCommand.h"

namespace qel::vkpr::comm {

IdentifierForVaultKeeperCommand::IdentifierForVaultKeeperCommand(midi::DeviceHandler *device, QObject *parent)
    : SystemParameterCommand(device, parent)
{
}

void IdentifierForVaultKeeperCommand::step()
{
    if (!portsOpen())
        return;
    // Asks for eight values from element 0 and waits; on failure the list is empty, the error is
    // already set and the loop is stopped.
    text = valuesToText(readParameter(8, IdentifierForVaultKeeper, 0));
    stop();
}

}
