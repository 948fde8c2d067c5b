// Reads the keyboard's model name (system parameter 0).
#pragma once

#include "comm/SystemParameterCommand.h"

namespace qel::vkpr::comm {

// A system parameter read whose result is the model name as text.
class ModelNameCommand : public SystemParameterCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(ModelNameCommand)

public:
    explicit ModelNameCommand(midi::DeviceHandler *device, QObject *parent = nullptr);

protected:
    void step() override;
    // The text is empty when both reads fail or the ports are not open.
    QVariant result() const override { return QVariant(text); }

private:
    QString text;
};

}
