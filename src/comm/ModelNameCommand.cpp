// Model name query: 16 values, or 8 on keyboards that keep a shorter name.
#include "comm/ModelNameCommand.h"

namespace qel::vkpr::comm {

ModelNameCommand::ModelNameCommand(midi::DeviceHandler *device, QObject *parent)
    : SystemParameterCommand(device, parent)
{
}

void ModelNameCommand::step()
{
    if (!portsOpen())
        return;
    QList<unsigned> values = readParameter(16, ModelName, 0);
    if (values.isEmpty()) {
        values = readParameter(8, ModelName, 0);
        // The short form answered: the failed long request is no failure of the command.
        if (!values.isEmpty())
            errorCode = CommandErrorCode::NoError;
    }
    text = valuesToText(values);
    stop();
}

}
