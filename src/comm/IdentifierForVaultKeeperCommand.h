// Reads the identifier that names the keyboard's data layout for this program (system parameter 2).
#pragma once

#include "comm/SystemParameterCommand.h"

namespace qel::vkpr::comm {

class IdentifierForVaultKeeperCommand : public SystemParameterCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(IdentifierForVaultKeeperCommand)

public:
    explicit IdentifierForVaultKeeperCommand(midi::DeviceHandler *device, QObject *parent = nullptr);

protected:
    void step() override;
    QVariant result() const override { return QVariant(text); }

private:
    QString text;
};

}
