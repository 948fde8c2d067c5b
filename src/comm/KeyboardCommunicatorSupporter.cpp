// Answer slots of the blocking requests; they run on the communication thread (direct connections).
#include "comm/KeyboardCommunicatorSupporter.h"

#include "comm/CommandMetaTypes.h"

namespace qel::vkpr::comm {

KeyboardCommunicatorSupporter::KeyboardCommunicatorSupporter(KeyboardCommunicator *communicator)
    : communicator(communicator)
{
}

void KeyboardCommunicatorSupporter::stringSlot(QString s)
{
    stringResult = s;
    answered = true;
}

void KeyboardCommunicatorSupporter::identifierForVaultKeeperStringSlot(QString s)
{
    identifierResult = s;
    answered = true;
}

void KeyboardCommunicatorSupporter::IntListSlot(QVariant v)
{
    registerCommandMetaTypes();
    listResult = v.value<QList<unsigned>>();
    answered = true;
}

}
